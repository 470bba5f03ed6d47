// Opening documents into frames: what each kind and mode makes, the
// temporary copy an edited document gets, and the failures that leave no
// frame behind.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "core/file_name.h"
#include "core/files.h"
#include "core/messages.h"
#include "frame_fixture.h"
#include "platform/clock/clock.h"
#include "storage/tables/table.h"

namespace frametest {
namespace {

using CreateView = FrameWindows;

TEST(OpenRequest, FieldsKeepTheirOrderAndStartValues) {
  cOpen request;
  EXPECT_EQ(request.kind, 0);
  EXPECT_EQ(request.border, 2);
  EXPECT_EQ(request.reportFlag, 1);
  EXPECT_EQ(request.baseName[0], 0);
  EXPECT_EQ(sizeof request.baseName, 261u);
  // The designer modules read the block by position.
  EXPECT_LT(offsetof(cOpen, kind), offsetof(cOpen, parent));
  // Each comparison shares a field with the one before, so together they fix the order of the
  // whole chain. They say nothing of the distances between the fields.
  EXPECT_LT(offsetof(cOpen, parent), offsetof(cOpen, name));
  EXPECT_LT(offsetof(cOpen, name), offsetof(cOpen, mode));
  EXPECT_LT(offsetof(cOpen, mode), offsetof(cOpen, ctrlId));
  EXPECT_LT(offsetof(cOpen, ctrlId), offsetof(cOpen, border));
  EXPECT_LT(offsetof(cOpen, border), offsetof(cOpen, flags));
  EXPECT_LT(offsetof(cOpen, flags), offsetof(cOpen, table));
  EXPECT_LT(offsetof(cOpen, table), offsetof(cOpen, recNo));
  EXPECT_LT(offsetof(cOpen, recNo), offsetof(cOpen, columns));
  EXPECT_LT(offsetof(cOpen, columns), offsetof(cOpen, font));
  EXPECT_LT(offsetof(cOpen, font), offsetof(cOpen, hostWnd));
  EXPECT_LT(offsetof(cOpen, hostWnd), offsetof(cOpen, currentOnly));
  EXPECT_LT(offsetof(cOpen, currentOnly), offsetof(cOpen, param));
  EXPECT_LT(offsetof(cOpen, param), offsetof(cOpen, reportFlag));
  EXPECT_LT(offsetof(cOpen, reportFlag), offsetof(cOpen, baseName));
  EXPECT_LT(offsetof(cOpen, baseName), offsetof(cOpen, embedParam));
}

// The second allocation is made while an array is already held, and its elements must read as zero
// again.
TEST(NewDesignBlock, StartsZeroedAndOwnsAZeroedFieldArray) {
  cNewDesign design;
  EXPECT_EQ(design.baseName[0], 0);
  EXPECT_EQ(design.fields, nullptr);
  ASSERT_TRUE(design.allocFldArr(4));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(design.fields[i], 0);
  design.fields[3] = 9;
  ASSERT_TRUE(design.allocFldArr(2));  // replaces the first array
  EXPECT_EQ(design.fields[1], 0);
}

// One row of the table below. A row can have copied true and opens false: the temporary copy is
// made before the open ends at the missing designer.
struct OpenCase {
  uint16_t kind;
  int16_t mode;
  uint16_t flags;
  const char* view;   // the maker asked, "" for none
  bool copied;        // a temporary copy was made
  bool opens;
};

TEST_F(CreateView, EachKindAndModeMakesItsViewOrEndsAtTheMissingDesigner) {
  folder.write("doc.FD", "FORM");
  doc = folder / "doc.FD";
  const OpenCase cases[] = {
      {DOCKIND_TABLE, OPEN_RUN, 0, "grid", false, true},
      {DOCKIND_TABLE, OPEN_DESIGN, 0, "", false, false},
      {DOCKIND_QUERY, OPEN_RUN, 0, "grid", true, true},
      {DOCKIND_QUERY, OPEN_DESIGN, 0, "", true, false},
      {DOCKIND_QUERY, OPEN_NEW, 0, "", false, false},
      {DOCKIND_FORM, OPEN_RUN, 0, "form", true, true},
      {DOCKIND_FORM, OPEN_RUN, FRAME_IN_PLACE, "form", false, true},
      {DOCKIND_FORM, OPEN_DESIGN, 0, "", true, false},
      {DOCKIND_FORM, OPEN_NEW, 0, "", false, false},  // the wizard is missing
      {DOCKIND_REPORT, OPEN_RUN, 0, "report", true, true},
      {DOCKIND_REPORT, OPEN_NEW, 0, "", false, false},
  };
  for (const OpenCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " mode " << c.mode << " flags " << c.flags);
    // Both lists grow with each open, so they are emptied for asked[0] and the number of copies to
    // belong to this row alone.
    asked.clear();
    copies.clear();
    cOpen request;
    request.kind = c.kind;
    request.mode = c.mode;
    request.flags = c.flags;
    request.name = doc.c_str();
    request.ctrlId = 77;
    HWND frame = open(request);
    EXPECT_EQ(frame != nullptr, c.opens);
    // An open that asked no maker counts as an empty name, which matches the "" of its row.
    EXPECT_EQ(asked.empty() ? std::string() : asked[0], c.view);
    EXPECT_EQ(copies.size(), c.copied ? 1u : 0u);
    // Checked for the rows without a frame too: ending at a missing designer leaves neither a
    // pending error nor a message box.
    EXPECT_FALSE(qoErrorPending()) << static_cast<const char*>(qoErrorGetMsg());
    qoErrorClear();
    EXPECT_TRUE(boxes.shown().empty());
    // The checks from here on need a live frame, so rows that expect none stop here.
    if (!frame) continue;
    cFrame* object = frameGet(frame);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(GetDlgCtrlID(frame), 77);
    EXPECT_EQ(GetParent(frame), top);
    EXPECT_STREQ(object->docfile(), doc.c_str());
    EXPECT_EQ(object->flags(), c.flags);
    EXPECT_EQ(GetParent(object->dataControl()), frame);
    EXPECT_EQ(GetDlgCtrlID(object->dataControl()), 1);
    if (c.copied) {
      EXPECT_STRNE(object->tempfile(), "");
      EXPECT_TRUE(cFileName(object->tempfile()).isExistNoError());
    } else {
      EXPECT_STREQ(object->tempfile(), "");
    }
    EXPECT_EQ(SendMessageA(frame, DOC_WNDCLASS, 0, 0), reinterpret_cast<LRESULT>(object));
  }
}

TEST_F(CreateView, TheFrameIsAClippingChildAndEmbeddedOnesDoNotClipTheirChildren) {
  for (uint16_t flags : {uint16_t(0), uint16_t(FRAME_EMBEDDED)}) {
    cOpen request;
    // The request names no document, which a table can do without, since its open makes no
    // temporary copy.
    request.kind = DOCKIND_TABLE;
    request.flags = flags;
    HWND frame = open(request);
    ASSERT_NE(frame, nullptr);
    LONG style = GetWindowLongA(frame, GWL_STYLE);
    EXPECT_TRUE(style & WS_CHILD);
    EXPECT_TRUE(style & WS_VISIBLE);
    EXPECT_TRUE(style & WS_CLIPSIBLINGS);
    EXPECT_EQ((style & WS_CLIPCHILDREN) != 0, flags == 0);
  }
}

TEST_F(CreateView, ATableOpenMakesTheRequestedRecordCurrentFirst) {
  cTable table;
  cOpen request;
  request.kind = DOCKIND_TABLE;
  request.table = &table;
  request.recNo = 12;
  ASSERT_NE(open(request), nullptr);
  EXPECT_EQ(table.curRno(), 12);
}

TEST_F(CreateView, WithoutViewMakersTheOpenFailsWithTheMessageAndLeavesNoFrame) {
  failViews = true;
  EXPECT_EQ(openFile(DOCKIND_QUERY, "q.YQ", "QUERY"), nullptr);
  // A find from the back limited to position 0 tests the beginning, so the message may go on after
  // kMsgFrameNoView.
  EXPECT_EQ(std::string(qoErrorGetMsg()).rfind(kMsgFrameNoView, 0), 0u);
  // Frames are made as children of top, so no child there means that the half-made frame is gone.
  EXPECT_EQ(GetWindow(top, GW_CHILD), nullptr);
  // The temporary copy went with the frame.
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_FALSE(cFileName(copies[0].destination.c_str()).isExistNoError());
  EXPECT_TRUE(folder.exists("q.YQ"));
}

TEST_F(CreateView, AFailedCopyIsShownOverTheParentAndFailsTheOpen) {
  failCopies = true;
  EXPECT_EQ(openFile(DOCKIND_REPORT, "r.RD", "REPORT"), nullptr);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].owner, top);
  EXPECT_NE(boxes.shown()[0].text.find("disk full"), std::string::npos);
  // No view maker was asked, which shows that the copy comes before the view and that its failure
  // ends the open there.
  EXPECT_TRUE(asked.empty());
  ASSERT_EQ(copies.size(), 1u);
  // The destination was recorded even though the copy failed, so the test can look for a partial
  // file left under that name.
  EXPECT_FALSE(cFileName(copies[0].destination.c_str()).isExistNoError());
  EXPECT_EQ(folder.read("r.RD"), "REPORT");
}

TEST_F(CreateView, DestroyingTheFrameDeletesItsCopyButNeverTheDocument) {
  HWND frame = openFile(DOCKIND_FORM, "f.FD", "FORM");
  ASSERT_NE(frame, nullptr);
  // The name is taken into a string of its own while the frame lives, because it is needed after
  // the frame is destroyed.
  std::string copy = frameGet(frame)->tempfile();
  EXPECT_TRUE(cFileName(copy.c_str()).isExistNoError());
  DestroyWindow(frame);
  EXPECT_FALSE(cFileName(copy.c_str()).isExistNoError());
  EXPECT_EQ(folder.read("f.FD"), "FORM");
}


// A file that cannot be opened reads as empty text, so a missing file fails the comparison with
// the expected words instead of passing unnoticed.
std::string textOfHostFile(const std::filesystem::path& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Another process making its own temporary files in the same folder, each
// named by the clock's tick as ours are, and slow: the name it chose in an
// even millisecond it creates only in the next one, unless somebody has
// it by then.
class NeighbourTakingTickNames {
 public:
  NeighbourTakingTickNames(std::filesystem::path tempFolder, std::string extension)
      : where(std::move(tempFolder)), suffix(std::move(extension)), worker([this] { run(); }) {}
  ~NeighbourTakingTickNames() {
    for (const auto& name : finish()) std::filesystem::remove(name);
  }
  // Stops the neighbour; the files it made.
  const std::vector<std::filesystem::path>& finish() {
    // exchange gives back the old value, so the thread is joined once even though the test and the
    // destructor both call finish. After the join no one else writes to made, and it can be read
    // without a lock.
    if (!stop.exchange(true)) worker.join();
    return made;
  }

 private:
  void run() {
    while (!stop && made.size() < kMostFiles) {
      DWORD tick = GetTickCount();
      // An even tick is waited out in a busy loop. At tick 1001 the name tried is T1000 with the
      // suffix, the one a copy made a millisecond earlier would have wanted.
      if (tick % 2 == 0) continue;
      auto name = where / ("T" + std::to_string(tick - 1) + suffix);
      // The x in the mode makes fopen fail if the file exists. The neighbour therefore overwrites
      // nothing, and made lists just its own files, which the destructor may remove.
      if (FILE* file = std::fopen(name.c_str(), "wx")) {
        std::fputs("NEIGHBOUR", file);
        std::fclose(file);
        made.push_back(name);
      }
    }
  }
  std::filesystem::path where;
  std::string suffix;
  // Ends the thread's loop by itself, so a slow test does not fill the folder.
  static constexpr size_t kMostFiles = 200;
  std::vector<std::filesystem::path> made;
  std::atomic<bool> stop{false};
  // Must stay the last member. Members are initialised in the order of their declaration, and the
  // thread starts at once in run, which uses all the others.
  std::thread worker;
};

TEST_F(CreateView, ACopyNeverTakesOverAFileANeighbourMadeAtTheSameTick) {
  // This first open serves to learn which folder the temporary copies go to, so that the neighbour
  // can work in the same one.
  HWND first = openFile(DOCKIND_FORM, "f.FD", "FORM");
  ASSERT_NE(first, nullptr);
  std::string firstCopy = frameGet(first)->tempfile();
  // The frame gives the name with backslashes, and the host's file functions need slashes to find
  // the folder part.
  std::replace(firstCopy.begin(), firstCopy.end(), '\\', '/');
  std::filesystem::path tempFolder = std::filesystem::path(firstCopy).parent_path();
  DestroyWindow(first);
  NeighbourTakingTickNames neighbour(tempFolder, ".FD");
  // Many opens in a row give the two sides a chance to meet on one tick. If they shared a file,
  // the copy or the neighbour's file would hold the wrong text.
  for (int i = 0; i < 40; ++i) {
    HWND frame = openFile(DOCKIND_FORM, "f.FD", "FORM");
    ASSERT_NE(frame, nullptr);
    std::string copy = frameGet(frame)->tempfile();
    std::replace(copy.begin(), copy.end(), '\\', '/');
    EXPECT_EQ(textOfHostFile(copy), "FORM") << copy;
    DestroyWindow(frame);
  }
  // Every file the neighbour made is still there, as it wrote it.
  for (const auto& name : neighbour.finish()) EXPECT_EQ(textOfHostFile(name), "NEIGHBOUR") << name;
}

}  // namespace
}  // namespace frametest
