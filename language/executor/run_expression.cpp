// Evaluating an expression text on one record: the text is assigned to a
// temporary variable of the wanted type by a one-statement procedure, and
// the variable's value is handed out.
// Exercised by tests/language/executor/run_on_record_test.cpp.
#include <cstring>
#include <memory>

#include "core/buffer.h"
#include "core/error_state.h"
#include "core/memory.h"
#include "core/messages.h"
#include "language/compiler/compiler.h"
#include "language/executor/run_procedures.h"
#include "language/variables/variables.h"
#include "language/host/language_host.h"

namespace {

const char kResultName[] = "TempVariableGetExpression";

// A copy of the variable's value in a new block: its data size (a text's
// length) and one zero byte more.
void* copyValue(const cVar& var) {
  size_t size = var.dataPtr() ? var.dataSize(cVar::isTextType(var.type()) ? 1 : 0) : 0;
  char* block = static_cast<char*>(qo_malloc(size + 1));
  if (!block) return nullptr;
  std::memset(block, 0, size + 1);
  if (size) std::memcpy(block, var.dataPtr(), size);
  return block;
}

}  // namespace

extern "C" {

void* qoGetExpression(const char* text, cRunTable* table, long record, char* buffer, cVarList* locals, HWND window,
                      int type) {
  if (!text) {
    qoErrorSetMsg(kMsgNoExpression);
    return nullptr;
  }
  std::unique_ptr<cVarList> temporary;
  if (!locals) {
    temporary.reset(new cVarList);
    locals = temporary.get();
  }
  cVar* var = locals->append();
  var->setName(kResultName);
  var->setType(static_cast<unsigned short>(type));
  void* result = nullptr;
  if (var->allocTable(table)) {
    cString source = cString(kResultName) + "=" + text + ";";
    cRunContext context;
    context.view = window ? languageHost().viewOfWindow(window) : nullptr;
    context.table = table;
    context.locals = locals;
    // Compiled as exactly one expression, so that the text cannot carry
    // statements of its own.
    cBuffer code;
    if (runCompile(&code, source, table, locals, 0, COMPILE_KEY_WRITES | COMPILE_ONE_EXPRESSION, nullptr) &&
        procRunOnRecord(code, &context, record, buffer))
      result = copyValue(*var);
  }
  locals->remove(locals->getIndex(var));
  return result;
}

long qoGetExpressionLong(const char* text, cRunTable* table, long record, char* buffer, cVarList* locals,
                         HWND window) {
  void* value = qoGetExpression(text, table, record, buffer, locals, window, 2);
  if (!value) return 0;
  int32_t number;
  std::memcpy(&number, value, 4);
  qo_free(value);
  return number;
}
}

cString qoGetExpressionStr(const char* text, cRunTable* table, long record, char* buffer, cVarList* locals,
                           HWND window) {
  void* value = qoGetExpression(text, table, record, buffer, locals, window, 16);
  cString result(static_cast<const char*>(value));
  qo_free(value);
  return result;
}
