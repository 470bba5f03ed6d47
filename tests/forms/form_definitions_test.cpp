// The definitions a running form keeps in its own document: read from the
// form, and every change written into the document file at once (read back
// here after each step through the form file reader); the base table's
// dictionary behind position 1; the refusals of other positions and kinds;
// a document never saved marked modified instead; the double-open warning;
// a damaged document never rewritten.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "controls/frame.h"
#include "controls/open_request.h"
#include "core/buffer.h"
#include "core/messages.h"
#include "core/notification.h"
#include "core/value_arrays.h"
#include "forms/form_file.h"
#include "forms/form_header.h"
#include "forms/form_view.h"
#include "forms/user_item.h"
#include "language/actions/action.h"
#include "language/actions/macro.h"
#include "language/actions/menu.h"
#include "language/executor/run_procedures.h"
#include "platform/window/window.h"
#include "shell/doc_functions.h"
#include "storage/dictionary/dictionary.h"
#include "storage/dictionary/dictionary_kinds.h"
#include "storage/sorting/sort_definition.h"
#include "tests/forms/form_document_fixture.h"

namespace formtest {
namespace {

// A step on the form's view; what it read goes into read.
using DefinitionStep = std::function<int(cFormView*, std::string& read)>;

DefinitionStep procRead(int where, uint16_t kind, const char* name) {
  return [=](cFormView* view, std::string& read) {
    cString out("stale");
    int done = view->proc(where, kind, name, out);
    read = text(out);
    return done;
  };
}
DefinitionStep procStore(int where, uint16_t kind, const char* name, const char* source) {
  return [=](cFormView* view, std::string&) { return view->procSet(where, kind, name, source); };
}
DefinitionStep procDrop(int where, uint16_t kind, const char* name) {
  return [=](cFormView* view, std::string&) { return view->procRemove(where, kind, name); };
}
DefinitionStep compiledRead(int where, uint16_t kind, const char* name) {
  return [=](cFormView* view, std::string& read) {
    cBuffer out;
    int done = view->procCompiled(where, kind, name, out);
    read.assign(static_cast<const char*>(out), static_cast<size_t>(out.size()));
    return done;
  };
}
// op 0 reads the sort's text (none for an empty sort); op 1 stores the
// text as the sort.
DefinitionStep sortStep(int where, const char* name, const char* definition, int op) {
  return [=](cFormView* view, std::string& read) {
    cSort sort;
    sort.fromBuffer(definition);
    int done = view->sortData(where, name, sort, op);
    if (op == 0) read = sort.count() ? text(sort.toString()) : "";
    return done;
  };
}
// A macro of two steps running the form's procedure; op 0 reads the
// number of steps.
DefinitionStep macroStep(int where, const char* name, int op) {
  return [=](cFormView* view, std::string& read) {
    cMacro macro;
    macro.append(new cAction("Proc", "F:Bump;1"));
    macro.append(new cAction("Proc", "F:Bump;1"));
    int done = view->macroData(where, name, macro, op);
    if (op == 0) read = std::to_string(macro.count());
    return done;
  };
}
// A menu of one command; op 0 reads its caption.
DefinitionStep menuStep(int where, const char* name, int op) {
  return [=](cFormView* view, std::string& read) {
    cMenu menu;
    auto* entry = new cMenuItem;
    entry->caption = "세기";
    entry->action = cAction("Proc", "F:Bump;1");
    menu.append(entry);
    int done = view->menuData(where, name, menu, op);
    if (op == 0) read = menu.count() ? text(menu.item(0)->caption) : "";
    return done;
  };
}
DefinitionStep nameListStep(int where, uint16_t kind, int prefix) {
  return [=](cFormView* view, std::string& read) {
    cArrayStr names;
    names.append("stale");
    int done = view->dicNameList(where, names, kind, prefix);
    read.clear();
    for (int i = 0; i < names.count(); ++i) read += std::string(i ? "," : "") + names[i];
    return done;
  };
}

std::string bufferBytes(const cBuffer& buffer) {
  return std::string(static_cast<const char*>(buffer), static_cast<size_t>(buffer.size()));
}

// The form's lists: each entry as kind, name and content; with whole,
// macros, menus and buffers as their stored bytes, else as their number of
// steps or bytes. The document keeps each list from its last entry to its
// first and is read as written, so every save turns the order of a list
// round: the entries are compared in the order of their names.
std::string listsOf(cFormHeader& form, bool whole) {
  std::string out;
  std::vector<std::string> list;
  std::string listKind;
  auto flush = [&] {
    std::sort(list.begin(), list.end());
    for (const std::string& entry : list) out += entry;
    list.clear();
  };
  auto add = [&](const char* kind, const char* name, const std::string& content) {
    if (listKind != kind) flush();
    listKind = kind;
    list.push_back(std::string(kind) + " " + name + "=" + content + "|");
  };
  for (int i = 0; i < form.procedures.count(); ++i)
    add("P", form.procedures.name(i), text(form.procedures.item(i)->code));
  for (int i = 0; i < form.conditions.count(); ++i)
    add("C", form.conditions.name(i), text(form.conditions.item(i)->code));
  for (int i = 0; i < form.sorts.count(); ++i) {
    cSort sort;
    form.sorts.item(i, sort);
    add("S", form.sorts.name(i), text(sort.toString()));
  }
  cBuffer buffer;
  for (int i = 0; i < form.macros.count(); ++i) {
    cMacro macro;
    form.macros.item(i, macro);
    macro.toBuffer(buffer);
    add("M", form.macros.name(i), whole ? bufferBytes(buffer) : "#" + std::to_string(macro.count()));
  }
  for (int i = 0; i < form.menus.count(); ++i) {
    cMenu menu;
    form.menus.item(i, menu);
    menu.toBuffer(buffer);
    add("N", form.menus.name(i), whole ? bufferBytes(buffer) : "#" + std::to_string(menu.count()));
  }
  for (int i = 0; i < form.buffers1.count(); ++i) {
    form.buffers1.buffer(i, buffer);
    add("B1", form.buffers1.name(i), whole ? bufferBytes(buffer) : "#" + std::to_string(buffer.size()));
  }
  for (int i = 0; i < form.buffers2.count(); ++i) {
    form.buffers2.buffer(i, buffer);
    add("B2", form.buffers2.name(i), whole ? bufferBytes(buffer) : "#" + std::to_string(buffer.size()));
  }
  flush();
  return out;
}

const std::string kPositionRefused = std::string(kMsgViewDicPosition) + kMsgViewCompileAgainTail;

class FormDefinitions : public FormDocument {
 protected:
  // The people form with a procedure and a compiled buffer in each list.
  void writeFormWithDefinitions(bool withTable = true) {
    FormBuilder b = peopleForm(nullptr);
    b.form->procedures.add("Hello", "AGE = 1;");
    cBuffer code;
    code.alloc(3);
    code.copy("\x01\x02\x03", 3);
    b.form->buffers1.add("Code1", code);
    code.alloc(2);
    code.copy("AB", 2);
    b.form->buffers2.add("Code2", code);
    b.save(formPath(), withTable ? tablePath().c_str() : nullptr);
  }
  // The document as the form file reader reads it now.
  cFormHeader* readBack() {
    fileForm = std::make_unique<cFormHeader>();
    EXPECT_TRUE(cFormFile(formPath().c_str()).load(*fileForm)) << message();
    return fileForm.get();
  }
  std::vector<std::string> boxTexts() const {
    std::vector<std::string> out;
    for (const auto& box : boxes.shown()) out.push_back(box.text);
    return out;
  }
  std::unique_ptr<cFormHeader> fileForm;
};

struct DefinitionCase {
  const char* what;
  DefinitionStep step;
  int result;
  std::string read;     // what a reading step gave
  std::string message;  // left in the error state
  bool refusedAtOnce;   // the position refusal was shown
  std::string lists;    // the document's lists afterwards
  bool modified;        // the frame asks for a save afterwards
};

TEST_F(FormDefinitions, EveryPositionAndOperationIsServedAndWrittenIntoTheDocument) {
  writeFormWithDefinitions();
  ASSERT_TRUE(openForm()) << message();
  const std::string start = "P Hello=AGE = 1;|B1 Code1=#3|B2 Code2=#2|";
  const std::string withBump = "P Bump=AGE = AGE + 2;|P Hello=AGE = 1;|C Adults=AGE >= 30|B1 Code1=#3|B2 Code2=#2|";
  const std::string bumpOnly = "P Bump=AGE = AGE + 2;|C Adults=AGE >= 30|B1 Code1=#3|B2 Code2=#2|";
  const std::string procsNow = "P Bump=AGE = AGE + 2;|P Zeta=AGE = 3;|C Adults=AGE >= 30|B1 Code1=#3|B2 Code2=#2|";
  const std::string procNotThere = std::string(kMsgSpecifiedProcedureHead) + "Hello" + kMsgSpecifiedMacroTail;
  const DefinitionCase cases[] = {
      {"a procedure of the form", procRead(0, DIC_PROC, "Hello"), 1, "AGE = 1;", "", false, start, false},
      {"a new procedure", procStore(0, DIC_PROC, "Bump", "AGE = AGE + 1;"), 1, "", "", false,
       "P Bump=AGE = AGE + 1;|P Hello=AGE = 1;|B1 Code1=#3|B2 Code2=#2|", false},
      {"a procedure replaced", procStore(0, DIC_PROC, "Bump", "AGE = AGE + 2;"), 1, "", "", false,
       "P Bump=AGE = AGE + 2;|P Hello=AGE = 1;|B1 Code1=#3|B2 Code2=#2|", false},
      {"a new condition", procStore(0, DIC_COND, "Adults", "AGE >= 30"), 1, "", "", false, withBump, false},
      {"the condition", procRead(0, DIC_COND, "Adults"), 1, "AGE >= 30", "", false, withBump, false},
      {"a procedure removed", procDrop(0, DIC_PROC, "Hello"), 1, "", "", false, bumpOnly, false},
      {"a procedure not there", procDrop(0, DIC_PROC, "Hello"), 0, "", procNotThere, false, bumpOnly, false},
      {"a procedure without a name", procStore(0, DIC_PROC, "", "AGE = 0;"), 0, "",
       kMsgProcedureNameIsNotSpecified, false, bumpOnly, false},
      {"a source of another kind", procRead(0, DIC_MACRO, "Bump"), 0, "", kMsgFormProcKindNotSupported, false,
       bumpOnly, false},
      {"storing another kind", procStore(0, DIC_SORT, "Bump", "x"), 0, "", kMsgFormProcSetKindNotSupported, false,
       bumpOnly, false},
      {"removing another kind", procDrop(0, DIC_COMPILED, "Code1"), 0, "", kMsgFormProcRemoveKindNotSupported,
       false, bumpOnly, false},
      {"compiled code of another kind", compiledRead(0, DIC_PROC, "Code1"), 0, "",
       kMsgFormProcCompiledKindNotSupported, false, bumpOnly, false},
      {"compiled code, first list", compiledRead(0, FORMDIC_COMPILED_1, "Code1"), 1, "\x01\x02\x03", "", false,
       bumpOnly, false},
      {"compiled code, second list", compiledRead(0, FORMDIC_COMPILED_2, "Code2"), 1, "AB", "", false, bumpOnly,
       false},
      {"a new sort", sortStep(0, "older", "SORT01;AGE;-1;", 1), 1, "", "", false,
       "P Bump=AGE = AGE + 2;|C Adults=AGE >= 30|S older=SORT01;AGE;-1;|B1 Code1=#3|B2 Code2=#2|", false},
      {"the sort", sortStep(0, "older", "SORT01;NAME;1;", 0), 1, "SORT01;AGE;-1;", "", false,
       "P Bump=AGE = AGE + 2;|C Adults=AGE >= 30|S older=SORT01;AGE;-1;|B1 Code1=#3|B2 Code2=#2|", false},
      {"a sort removed", sortStep(0, "older", "SORT01;AGE;-1;", 2), 1, "", "", false, bumpOnly, false},
      {"a sort not there", sortStep(0, "older", "SORT01;AGE;-1;", 2), 0, "", kMsgSortNameMissing, false, bumpOnly,
       false},
      {"a new macro", macroStep(0, "Twice", 1), 1, "", "", false,
       "P Bump=AGE = AGE + 2;|C Adults=AGE >= 30|M Twice=#2|B1 Code1=#3|B2 Code2=#2|", false},
      {"the macro", macroStep(0, "Twice", 0), 1, "2", "", false,
       "P Bump=AGE = AGE + 2;|C Adults=AGE >= 30|M Twice=#2|B1 Code1=#3|B2 Code2=#2|", false},
      {"a macro removed", macroStep(0, "Twice", 2), 1, "", "", false, bumpOnly, false},
      {"a new menu, which asks for a save", menuStep(0, "main", 1), 1, "", "", false,
       "P Bump=AGE = AGE + 2;|C Adults=AGE >= 30|N main=#1|B1 Code1=#3|B2 Code2=#2|", true},
      {"the menu", menuStep(0, "main", 0), 1, "세기", "", false,
       "P Bump=AGE = AGE + 2;|C Adults=AGE >= 30|N main=#1|B1 Code1=#3|B2 Code2=#2|", true},
      {"a menu removed", menuStep(0, "main", 2), 1, "", "", false, bumpOnly, true},
      {"a procedure of the table", procStore(1, DIC_PROC, "TableBump", "AGE = 1;"), 1, "", "", false, bumpOnly,
       true},
      {"another of the table", procStore(1, DIC_PROC, "TableTwo", "AGE = 2;"), 1, "", "", false, bumpOnly, true},
      {"the table's procedure", procRead(1, DIC_PROC, "TableBump"), 1, "AGE = 1;", "", false, bumpOnly, true},
      {"the table's is not the form's", procRead(0, DIC_PROC, "TableBump"), 0, "",
       std::string(kMsgSpecifiedProcedureHead) + "TableBump" + kMsgSpecifiedMacroTail, false, bumpOnly, true},
      {"a second procedure", procStore(0, DIC_PROC, "Zeta", "AGE = 3;"), 1, "", "", false, procsNow, true},
      {"the form's names", nameListStep(0, DIC_PROC, 0), 1, "Bump,Zeta", "", false, procsNow, true},
      {"the form's names with their place", nameListStep(0, DIC_PROC, 1), 1, "F:Bump,F:Zeta", "", false, procsNow, true},
      {"the table's names", nameListStep(1, DIC_PROC, 1), 1, "T:TableBump,T:TableTwo", "", false, procsNow, true},
      {"both, each last first", nameListStep(2, DIC_PROC, 1), 1, "F:Zeta,F:Bump,T:TableTwo,T:TableBump", "", false,
       procsNow, true},
      {"the form's conditions", nameListStep(0, DIC_COND, 0), 1, "Adults", "", false, procsNow, true},
      {"names of another place", nameListStep(3, DIC_PROC, 0), 0, "", "", true, procsNow, true},
      {"a procedure of another place", procStore(3, DIC_PROC, "Bump", "AGE = 9;"), 0, "", "", true, procsNow, true},
      {"sorts have no third place", sortStep(2, "older", "SORT01;AGE;-1;", 0), 0, "", "", true, procsNow, true},
      {"nor menus", menuStep(-1, "main", 1), 0, "", "", true, procsNow, true},
  };
  for (const DefinitionCase& c : cases) {
    SCOPED_TRACE(c.what);
    boxes.clear();
    qoErrorClear();
    std::string read;
    EXPECT_EQ(c.step(view(), read), c.result);
    EXPECT_EQ(read, c.read);
    EXPECT_EQ(message(), c.message);
    EXPECT_EQ(boxTexts(), c.refusedAtOnce ? std::vector<std::string>{kPositionRefused} : std::vector<std::string>{});
    cFormHeader* file = readBack();
    EXPECT_EQ(listsOf(*file, false), c.lists);
    // Byte for byte what the running form holds; the objects stay.
    EXPECT_EQ(listsOf(*file, true), listsOf(*view()->formHeader(), true));
    ASSERT_TRUE(file->root());
    EXPECT_EQ(file->root()->childCount(), 5);
    EXPECT_EQ(frameGet(frameWindow)->GetModify(), c.modified ? 1 : 0);
  }
  cString tableSource;
  ASSERT_TRUE(dicGetProc(tablePath().c_str(), "TableBump", tableSource)) << message();
  EXPECT_EQ(text(tableSource), "AGE = 1;");
}

// What the form keeps runs: its procedure by "F:" or, in a form without a
// base table, by its bare name; its macro by name.
TEST_F(FormDefinitions, TheFormsOwnProceduresAndMacrosRun) {
  writeFormWithDefinitions();
  ASSERT_TRUE(openForm()) << message();
  std::string read;
  ASSERT_EQ(procStore(0, DIC_PROC, "Bump", "AGE = AGE + 1;")(view(), read), 1) << message();
  ASSERT_EQ(macroStep(0, "Twice", 1)(view(), read), 1) << message();
  cAction proc("Proc", "F:Bump;1");
  EXPECT_EQ(SendMessageA(view()->wnd(), DOC_RUNACTION, 0, reinterpret_cast<LPARAM>(&proc)), 1) << message();
  ui.runUntilIdle();
  EXPECT_EQ(shown("fAge"), "32");
  cAction macro("Macro", "F:Twice");
  EXPECT_EQ(SendMessageA(view()->wnd(), DOC_RUNACTION, 0, reinterpret_cast<LPARAM>(&macro)), 1) << message();
  ui.runUntilIdle();
  EXPECT_EQ(shown("fAge"), "34");
  cMacro found;
  EXPECT_EQ(view()->actionRunner.findMacro(found, "F:Twice"), 1) << message();
  EXPECT_EQ(found.count(), 2);
  EXPECT_TRUE(boxes.shown().empty()) << boxes.shown()[0].text;
}

TEST_F(FormDefinitions, AFormWithoutABaseTableKeepsEveryNameItself) {
  writeFormWithDefinitions(false);
  ASSERT_TRUE(openForm(false)) << message();
  cString source;
  EXPECT_EQ(procGetSource(source, "Hello", view(), nullptr), 1) << message();
  EXPECT_EQ(text(source), "AGE = 1;");
  std::string read;
  EXPECT_EQ(procStore(0, DIC_PROC, "Later", "x = 1;")(view(), read), 1) << message();
  EXPECT_EQ(listsOf(*readBack(), false), "P Hello=AGE = 1;|P Later=x = 1;|B1 Code1=#3|B2 Code2=#2|");
  // The table's dictionary is not there to ask.
  EXPECT_EQ(procRead(1, DIC_PROC, "Hello")(view(), read), 0);
  EXPECT_EQ(message(), kMsgViewNoBaseTable);
  EXPECT_EQ(nameListStep(2, DIC_PROC, 1)(view(), read), 1);
  EXPECT_EQ(read, "F:Later,F:Hello");
}

// A document never saved takes the change when it is saved: it is marked
// modified and no file is written.
TEST_F(FormDefinitions, ANewDocumentIsMarkedModifiedInsteadOfWritten) {
  registerFrameProc();
  frameWindow = CreateWindowExA(0, "qoVIEWFRAME", "", WS_CHILD | WS_VISIBLE, 0, 0, 480, 260, top, HMENU(1), nullptr,
                                nullptr);
  cFrame* frame = frameGet(frameWindow);
  frame->SetNew(1);
  cNewDesign design;
  std::snprintf(design.baseName, sizeof design.baseName, "%s", tablePath().c_str());
  cOpen request;
  request.kind = DOCKIND_FORM;
  request.mode = OPEN_NEW;
  request.parent = top;
  HWND made = createFormView(frameWindow, 1, &request, &design);
  ASSERT_TRUE(made) << message();
  frame->setDataControl(made);
  frame->SetModify(0);
  std::string read;
  EXPECT_EQ(procStore(0, DIC_PROC, "Bump", "AGE = 1;")(view(), read), 1) << message();
  EXPECT_EQ(frame->GetModify(), 1);
  EXPECT_EQ(procRead(0, DIC_PROC, "Bump")(view(), read), 1);
  EXPECT_EQ(read, "AGE = 1;");
  EXPECT_FALSE(folder.exists("people.fd")) << "nothing written";
  EXPECT_EQ(view()->dataChanged, 1);
}

// Written into a document open in another window too: the change is made,
// then the person is warned that the window closed last wins.
TEST_F(FormDefinitions, AChangeToADocumentOpenTwiceIsWrittenThenWarnedOf) {
  writeFormWithDefinitions();
  ASSERT_TRUE(openForm()) << message();
  answers[NOTI_FILEOPENCOUNT] = 2;
  std::string read;
  EXPECT_EQ(procStore(0, DIC_PROC, "Bump", "AGE = 1;")(view(), read), 1) << message();
  EXPECT_EQ(boxTexts(), std::vector<std::string>{kMsgDoubleOpenWarning});
  EXPECT_EQ(listsOf(*readBack(), false), "P Bump=AGE = 1;|P Hello=AGE = 1;|B1 Code1=#3|B2 Code2=#2|");
  EXPECT_EQ(view()->dataChanged, 1);
}

// A document whose objects could not all be read is never written from
// what was read of it: the change stays in the running form only.
TEST_F(FormDefinitions, ADamagedDocumentIsNotRewritten) {
  writeDamagedPeopleForm();
  const std::string damaged = formBytes();
  ASSERT_TRUE(openForm()) << message();
  boxes.clear();
  std::string read;
  EXPECT_EQ(procStore(0, DIC_PROC, "Bump", "AGE = 1;")(view(), read), 0);
  EXPECT_NE(message().find(kMsgFormObjectsDamaged), std::string::npos) << message();
  EXPECT_EQ(formBytes(), damaged);
}

}  // namespace
}  // namespace formtest
