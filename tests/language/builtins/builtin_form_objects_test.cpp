// The form-object built-ins against a view that notes what it is asked:
// how each cuts its list of names, which views each serves and the message
// it leaves elsewhere, and what it answers. The form's own operations have
// their tests with a running form.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/error_state.h"
#include "core/image.h"
#include "core/messages.h"
#include "language/host/form_object_access.h"
#include "language/executor/run_procedures.h"
#include "language/host/language_host.h"
#include "tests/language/builtin_fixtures.h"

namespace {

// Objects of a view by name, each with a rectangle, colours and a text;
// every call noted as "operation:name".
class NotedObjects : public cFormObjects {
 public:
  // The log is held by reference because the host makes a new object for each request. Notes from
  // several calls of one run therefore end up in one list, in the order they were made.
  explicit NotedObjects(std::vector<std::string>& log) : log_(log) {}

  int show(const char* name) override { return noted("show", name); }
  int hide(const char* name) override { return noted("hide", name); }
  // The flag is folded into the word noted, so objDisable("a"), which arrives here with 0, reads
  // as "disable:a" and can be told from objEnable.
  int enable(const char* name, int enable) override { return noted(enable ? "enable" : "disable", name); }
  int isEnabled(const char* name) override { return noted("isEnabled", name); }
  // The four edges all differ, so a mixed-up coordinate shows: x is 12, y is 34, the width 112 -
  // 12 = 100 and the height 54 - 34 = 20. An unknown name leaves the rectangle as the caller had
  // it.
  int rect(const char* name, RECT& out) override {
    if (!noted("rect", name)) return 0;
    out = RECT{12, 34, 112, 54};
    return 1;
  }
  // The note is made before the name is compared, so "b" is logged and found yet answers 0. This
  // gives the tests a known object that is hidden.
  int isVisible(const char* name) override { return noted("isVisible", name) && std::string(name) != "b"; }
  int moveTo(const char* name, int x, int y) override { return noted("moveTo " + pair(x, y), name); }
  int setSize(const char* name, int w, int h) override { return noted("setSize " + pair(w, h), name); }
  int setDescription(const char* name, const char* text) override {
    return noted(std::string("setDescription ") + text, name);
  }
  int setFocus(const char* name) override { return noted("setFocus", name); }
  int isFocused(const char* name) override { return noted("isFocused", name) && std::string(name) == "a"; }
  int setTimer(const char* name, int period) override { return noted("setTimer " + std::to_string(period), name); }
  int killTimer(const char* name) override { return noted("killTimer", name); }
  int reset(const char* name) override { return noted("reset", name); }
  // The text is emptied before the lookup, so an unknown name hands back an empty text and nothing
  // left over from an earlier call.
  int getText(const char* name, cString& out) override {
    out = "";
    if (!noted("getText", name)) return 0;
    out = (std::string("text of ") + name).c_str();
    return 1;
  }
  int setText(const char* name, const char* text) override { return noted(std::string("setText ") + text, name); }
  int setValue(const char* name, int value) override { return noted("setValue " + std::to_string(value), name); }
  int value(const char* name) override { return noted("value", name) ? 4321 : 0; }
  // Each kind of colour gets its own multiple of 65536: 0 (text) gives 1, 1 (background) gives 2
  // and 2 (frame) gives 3 once a procedure divides by 65536. An unknown name gives 0.
  COLORREF color(const char* name, int which) override {
    return noted("color " + std::to_string(which), name) ? COLORREF(0x10000u * static_cast<unsigned>(which + 1)) : 0;
  }
  int setColor(const char* name, int which, COLORREF colour) override {
    return noted("setColor " + std::to_string(which) + " " + std::to_string(colour), name);
  }
  int setImageFile(const char* name, const char* file) override {
    return noted(std::string("setImageFile ") + file, name);
  }
  // Only whether the picture is empty is noted, which is enough to tell clearing an object from
  // giving it a picture.
  int setImage(const char* name, const cImage& picture) override {
    return noted(picture.isEmpty() ? "setImage empty" : "setImage picture", name);
  }
  // There is no answer to give back, so an unknown name would show only in the log and in the
  // error message.
  void setMaxLength(const char* name, int length) override { noted("setMaxLength " + std::to_string(length), name); }
  int setSplitterRange(const char* name, int low, int high) override {
    return noted("setSplitterRange " + pair(low, high), name);
  }
  int open(const char* name, const char* document) override { return noted(std::string("open ") + document, name); }
  int close(const char* name) override { return noted("close", name); }
  void command(const char* name, const char* text) override { noted(std::string("command ") + text, name); }
  int print(const char* name, int how) override { return noted("print " + std::to_string(how), name); }
  int printSetup(const char* name) override { return noted("printSetup", name); }

 private:
  static std::string pair(int a, int b) { return std::to_string(a) + "," + std::to_string(b); }
  // Known objects answer 1; any other name leaves the form's lookup
  // message, as a form does.
  int noted(const std::string& what, const char* name) {
    // The note comes before the lookup, so names that are not found are in the log too. That is
    // how a piece with an untrimmed blank, such as "hide: 평균", becomes visible.
    log_.push_back(what + ":" + name);
    // Names must match byte for byte. "평균" is known and " 평균" is not, so the number of objects
    // found tells whether a built-in trimmed its pieces.
    static const std::set<std::string> known{"a", "b", "합계", "평균", "최대"};
    if (known.count(name)) return 1;
    // An empty name, such as the piece after a trailing ';', has a message of its own; other
    // unknown names are quoted in theirs.
    qoErrorSetMsg(*name ? (std::string("'") + name + kMsgFormObjectNotFoundTail).c_str() : kMsgFormObjectNameMissing);
    return 0;
  }
  std::vector<std::string>& log_;
};

// Stands in as the language host for as long as it lives and puts the earlier host back when
// destroyed. It owns the log, which must outlive the objects handed out, since they write into it.
class ObjectsHost : public cLanguageHost {
 public:
  ObjectsHost() : before_(setLanguageHost(this)) {}
  ~ObjectsHost() override { setLanguageHost(before_); }
  // Without a view there are no objects to ask, so a run of kind 0 gets null here and nothing can
  // be logged.
  cFormObjects* formObjects(cRunView* view) override { return view ? new NotedObjects(log) : nullptr; }
  std::vector<std::string> log;

 private:
  cLanguageHost* before_;
};

class FormObjectBuiltins : public BuiltinRun {
 protected:
  // The base fixture is set up first and the host installed after it; TearDown goes the other way
  // round, so the earlier host is back before the base fixture is taken down.
  void SetUp() override {
    BuiltinRun::SetUp();
    host = std::make_unique<ObjectsHost>();
  }
  void TearDown() override {
    host.reset();
    BuiltinRun::TearDown();
  }
  // Runs the source in a view of the kind (0: none); the log of the calls.
  std::vector<char> runIn(uint16_t kind, const std::string& source) {
    // Log and error message are cleared before each run, so what a test reads afterwards belongs
    // to the last run alone. A test must look at them before it runs anything else.
    host->log.clear();
    qoErrorClear();
    std::vector<char> buffer = record(0);
    cRunContext c = context();
    c.view = kind ? &viewOf : nullptr;
    viewOf.kind = kind;
    // The run has to succeed even where a built-in finds no object or refuses the view: such a
    // failure leaves a message and an empty answer but does not end the procedure.
    EXPECT_EQ(procRunOnRecord(compile(source.c_str()), &c, 0, buffer.data()), 1) << source << ": " << errorMessage();
    return buffer;
  }
  int32_t valueIn(uint16_t kind, const std::string& expression) { return intIn(runIn(kind, "값 = " + expression + ";")); }

  FakeView viewOf;
  std::unique_ptr<ObjectsHost> host;
};

using Log = std::vector<std::string>;

// Each rule of cutting a list, with the number of objects found.
TEST_F(FormObjectBuiltins, ListsOfNamesAreCutAsEachBuiltInSays) {
  // Blanks count only where a built-in keeps them: objHide looks up " 평균" and finds 1 of 2, while
  // objEnable trims and finds both. A trailing ';' adds an empty piece that is looked up but not
  // found, yet an entirely empty list asks for nothing. Colours arrive as numbers: RGB(1, 2, 3) is
  // 1 + 2 * 256 + 3 * 65536 = 197121.
  const struct {
    const char* expression;
    int32_t found;
    Log calls;
  } cases[] = {
      {"objShow(\"합계;평균,최대\")", 3, {"show:합계", "show:평균", "show:최대"}},
      {"objHide(\"합계; 평균\")", 1, {"hide:합계", "hide: 평균"}},
      {"objEnable(\"a, b\")", 2, {"enable:a", "enable:b"}},
      {"objEnable(\"a ; b;\")", 2, {"enable:a", "enable:b", "enable:"}},
      {"objDisable(\"\tb ;a\")", 2, {"disable:b", "disable:a"}},
      {"objSetBkColor(\"a, b\", RGB(1, 2, 3))", 2, {"setColor 1 197121:a", "setColor 1 197121:b"}},
      {"objSetFrameColor(\"a;b\", RGB(255, 0, 0))", 2, {"setColor 2 255:a", "setColor 2 255:b"}},
      {"objSetTextColor(\"a, b\", 65280)", 1, {"setColor 0 65280:a", "setColor 0 65280: b"}},
      {"objShow(\"\")", 0, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(valueIn(3, c.expression), c.found) << c.expression;
    EXPECT_EQ(host->log, c.calls) << c.expression;
  }
  // The first name is found and the second is not. The count is not looked at here, only the
  // message left by the failed lookup.
  valueIn(3, "objShow(\"합계;없음\")");
  EXPECT_EQ(errorMessage(), "'없음' 이름을 가진 Object를 찾을 수 없습니다.") << "the lookup's message stays";
}

// A method's receiver holds its name (here a list) as text: the methods cut it at ';'
// and ',' and take the pieces as they stand, but for the fill colour,
// which trims them.
TEST_F(FormObjectBuiltins, MethodsCutTheirReceiversList) {
  EXPECT_EQ(intIn(runIn(3, "cObject o; o = \"a, b\"; 값 = o.enable();")), 1);
  EXPECT_EQ(host->log, (Log{"enable:a", "enable: b"}));
  EXPECT_EQ(intIn(runIn(3, "cObject o; o = \"a, b\"; 값 = o.바탕색은(255);")), 2);
  EXPECT_EQ(host->log, (Log{"setColor 1 255:a", "setColor 1 255:b"}));
  // Both objects are hidden and one takes the focus: 2 * 10 + 1 = 21.
  EXPECT_EQ(intIn(runIn(3, "cLabel o; o = \"a;b\"; 값 = o.숨기고() * 10 + o.setFocus();")), 21);
  EXPECT_EQ(host->log, (Log{"hide:a", "hide:b", "setFocus:a"})) << "the focus goes to the first only";
}

// What each built-in answers and hands on in a form.
TEST_F(FormObjectBuiltins, AnswersAndArgumentsInAForm) {
  // Answers are weighted by powers of ten so that one number shows them separately: 111 means
  // three calls answered 1 each, and 11 in the last case means the third, for the unknown "c",
  // answered 0. In the label case 1 + 1 * 10 + 4321 gives 4332. The log also pins the arguments,
  // such as the length -3 being handed on as 0 and 지우고 setting an empty picture.
  const struct {
    const char* source;
    int32_t value;
    Log calls;
  } cases[] = {
      {"값 = objGetX(\"a\") * 1000 + objGetY(\"a\");", 12034, {"rect:a", "rect:a"}},
      {"값 = objGetCx(\"a\") * 1000 + objGetCy(\"a\");", 100020, {"rect:a", "rect:a"}},
      {"cButton b; b = \"b\"; 값 = b.x() + b.y() + b.너비() + b.height();", 166, {"rect:b", "rect:b", "rect:b", "rect:b"}},
      {"값 = objIsVisible(\"a\") * 10 + objIsVisible(\"b\");", 10, {"isVisible:a", "isVisible:b"}},
      {"cObject a; a = \"a\"; 값 = a.보이면() * 100 + a.isFocused() * 10 + a.쓰면();", 111,
       {"isVisible:a", "isFocused:a", "isEnabled:a"}},
      {"값 = objMoveTo(\"a\", 5, -6) + objSetSize(\"a\", 70, 80) * 10;", 11, {"moveTo 5,-6:a", "setSize 70,80:a"}},
      {"cEdit a; a = \"a\"; 값 = a.위치는(1, 2) + a.resize(3, 4) * 10 + a.설명은(\"도움\") * 100;", 111,
       {"moveTo 1,2:a", "setSize 3,4:a", "setDescription 도움:a"}},
      {"값 = objSetTimer(\"a\", 250) + objKillTimer(\"a\") * 10 + objReset(\"a\") * 100;", 111,
       {"setTimer 250:a", "killTimer:a", "reset:a"}},
      {"cObject a; a = \"a\"; 값 = a.setTimer(0) + a.killTimer() * 10;", 11, {"setTimer 0:a", "killTimer:a"}},
      {"cLabel a; cImageBox b; a = \"a\"; b = \"b\"; 값 = a.값은(7) + b.setValue(8) * 10 + a.값();", 4332,
       {"setValue 7:a", "setValue 8:b", "value:a"}},
      {"cEdit a; a = \"a\"; a.setMaxLength(12); a.setMaxLength(-3); 값 = 1;", 1, {"setMaxLength 12:a", "setMaxLength 0:a"}},
      {"cSplitter a; a = \"a\"; 값 = a.setRange(10, 90);", 1, {"setSplitterRange 10,90:a"}},
      {"cForm a; a = \"a\"; 값 = a.열고(\"sub.fd\") + a.print(2) * 10 + a.인쇄설정() * 100; a.command(\"go\"); a.닫고();", 111,
       {"open sub.fd:a", "print 2:a", "printSetup:a", "command go:a", "close:a"}},
      {"cObject a; a = \"a\"; 값 = a.바탕색() / 65536 * 100 + a.테색() / 65536 * 10 + a.글색() / 65536;", 231,
       {"color 1:a", "color 2:a", "color 0:a"}},
      {"cImageBox a; cImage p; a = \"a\"; 값 = a.loadFile(\"pic.bmp\") + a.그림은(p) * 10 + a.지우고() * 100;", 111,
       {"setImageFile pic.bmp:a", "setImage empty:a", "setImage empty:a"}},
      {"cCheck a; cRadio b; a = \"a\"; b = \"b\"; 값 = a.글은(\"예\") + b.setText(\"아니오\") * 10 + objSetText(\"c\", \"x\") * 100;", 11,
       {"setText 예:a", "setText 아니오:b", "setText x:c"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(intIn(runIn(3, c.source)), c.value) << c.source;
    EXPECT_EQ(host->log, c.calls) << c.source;
  }
  EXPECT_EQ(textIn(runIn(4, "글자 = objGetText(\"b\");")), "text of b");
  EXPECT_EQ(host->log, (Log{"getText:b"}));
  EXPECT_EQ(textIn(runIn(3, "cButton a; a = \"a\"; 글자 = a.text();")), "text of a");
  // The brackets prove that the text came back empty and that the rest of the expression was still
  // worked out.
  EXPECT_EQ(textIn(runIn(3, "글자 = \"[\" + objGetText(\"없음\") + \"]\";")), "[]");
  EXPECT_EQ(errorMessage(), "'없음' 이름을 가진 Object를 찾을 수 없습니다.");
}

// Outside the views a built-in serves it says so with its own name and
// gives its empty answer; the procedure goes on.
TEST_F(FormObjectBuiltins, OtherViewsAreToldByName) {
  const std::string formsOnly = "( )은 꾸민서류에서만 사용할 수 있습니다.";
  const std::string formsAndReports = "( )는 꾸민서류나 서식서류에서만 사용할 수 있습니다.";
  // The 5 in front shows that the procedure went on: 5 means the built-in answered 0, while 6
  // means it answered 1, as close, print and printSetup do even here. Messages carry the English
  // name also when the Korean one was called, so 못쓰고 reports "disable". Reading a colour leaves no
  // message, and the position and visibility calls name the object instead of themselves.
  const struct {
    uint16_t view;
    const char* source;
    int32_t value;
    std::string message;
  } cases[] = {
      {4, "값 = 5 + objEnable(\"a\");", 5, "objEnable" + formsOnly},
      {4, "cObject a; a = \"a\"; 값 = 5 + a.못쓰고();", 5, "disable" + formsOnly},
      {1, "cObject a; a = \"a\"; 값 = 5 + a.setTimer(9);", 5, "setTimer" + formsOnly},
      {14, "값 = 5 + objMoveTo(\"a\", 1, 1);", 5, "objMoveTo" + formsOnly},
      {0, "cObject a; a = \"a\"; 값 = 5 + a.크기는(1, 1);", 5, "resize" + formsOnly},
      {4, "cEdit a; a = \"a\"; a.setMaxLength(3); 값 = 5;", 5, "setMaxLength" + formsOnly},
      {4, "cSplitter a; a = \"a\"; 값 = 5 + a.setRange(1, 2);", 5, "setRange" + formsOnly},
      {4, "cForm a; a = \"a\"; 값 = 5 + a.open(\"x.fd\");", 5, "open" + formsOnly},
      {4, "cForm a; a = \"a\"; 값 = 5 + a.닫고();", 6, "close" + formsOnly},
      {1, "cForm a; a = \"a\"; 값 = 5 + a.인쇄(1);", 6, "print" + formsOnly},
      {0, "cForm a; a = \"a\"; 값 = 5 + a.printSetup();", 6, "printSetup" + formsOnly},
      {4, "cLabel a; a = \"a\"; 값 = 5 + a.값();", 5, "value" + formsOnly},
      {1, "값 = 5 + objShow(\"a\");", 5, "objShow" + formsAndReports},
      {2, "cObject a; a = \"a\"; 값 = 5 + a.숨기고();", 5, "hide" + formsAndReports},
      {0, "cImageBox a; a = \"a\"; 값 = 5 + a.loadFile(\"p.bmp\");", 5, "loadFile" + formsAndReports},
      {1, "값 = 5 + objSetFrameColor(\"a\", 1);", 5, "objSetFrameColor" + formsAndReports},
      {1, "cObject a; a = \"a\"; 값 = 5 + a.바탕색();", 5, ""},
      {1, "값 = 5 + objGetX(\"a\");", 5, "Can not find the specified object 'a'"},
      {0, "cObject 합계; 합계 = \"합계\"; 값 = 5 + 합계.보이면();", 5, "Can not find the specified object '합계'"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(intIn(runIn(c.view, c.source)), c.value) << c.source;
    EXPECT_EQ(errorMessage(), c.message) << c.source;
    // An empty log shows that the view was turned down before any object was asked.
    EXPECT_TRUE(host->log.empty()) << c.source;
  }
  EXPECT_EQ(textIn(runIn(1, "cLabel a; a = \"a\"; 글자 = \"[\" + a.글() + \"]\";")), "[]");
  EXPECT_EQ(errorMessage(), "text" + formsAndReports);
}

// A report serves the built-ins for forms and reports alike.
TEST_F(FormObjectBuiltins, AReportServesTheSharedBuiltIns) {
  // The text is set (1), two objects are shown (2 * 10) and the width of "b" is 100 (100 * 100),
  // which makes 10021.
  EXPECT_EQ(valueIn(4, "objSetText(\"a\", \"합\") + objShow(\"a;b\") * 10 + objGetCx(\"b\") * 100"), 10021);
  EXPECT_EQ(host->log, (Log{"setText 합:a", "show:a", "show:b", "rect:b"}));
  EXPECT_EQ(errorMessage(), "");
}

}  // namespace
