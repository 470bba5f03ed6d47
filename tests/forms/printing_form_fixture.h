// A running form of person cards printed on a queue of a private print
// server that writes its jobs into office.pdf, and the words of a printed
// PDF with their sheets and places.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/testkit/print_server.h"
#include "tests/forms/running_form_fixture.h"
#include "tests/support/pdf_text.h"

namespace formtest {

// Ten people: page k of a two by two layout holds records 4k to 4k + 3.
inline const std::vector<Person> kTenPeople = {{"Kim", 31},  {"Lee", 42},  {"Park", 27}, {"Choi", 55}, {"Jung", 23},
                                        {"Kang", 38}, {"Cho", 61},  {"Yoon", 45}, {"Jang", 29}, {"Lim", 34}};

// Where a word stands on a sheet of a PDF, in points from the top left.
struct WordPlace {
  int page;
  double x, y;
};

// The words of a PDF with their sheets and places (pdftotext's boxes).
inline std::multimap<std::string, WordPlace> pdfWords(const std::string& path) {
  std::string html = qotest::commandOutput("pdftotext -bbox '" + path + "' -");
  std::multimap<std::string, WordPlace> words;
  int page = -1;
  size_t at = 0;
  while (at < html.size()) {
    size_t nextPage = html.find("<page ", at);
    size_t nextWord = html.find("<word ", at);
    if (nextWord == std::string::npos) break;
    if (nextPage != std::string::npos && nextPage < nextWord) {
      ++page;
      at = nextPage + 1;
      continue;
    }
    // <word xMin="x" yMin="y" xMax=".." yMax="..">text</word>
    size_t end = html.find("</word>", nextWord);
    size_t open = html.find('>', nextWord);
    double x = 0, y = 0;
    if (end != std::string::npos && open < end &&
        std::sscanf(html.c_str() + nextWord, "<word xMin=\"%lf\" yMin=\"%lf\"", &x, &y) == 2)
      words.insert({html.substr(open + 1, end - open - 1), WordPlace{page, x, y}});
    at = nextWord + 1;
  }
  return words;
}

class PrintingForm : public RunningForm {
 protected:
  void SetUp() override {
    FormTable::SetUp();
    makePeople(table, kTenPeople);
    SetUpForm();
    if (!qoplat::testkit::PrintServer::installed()) GTEST_SKIP() << "cupsd is not installed";
    if (!qotest::popplerInstalled()) GTEST_SKIP() << "poppler-utils is not installed";
    server = std::make_unique<qoplat::testkit::PrintServer>();
    ASSERT_TRUE(server->running());
    chmod(folder.path().c_str(), 0777);
    ASSERT_TRUE(server->addFileQueue("office", folder / "office.pdf", true));
    vetoes.insert(NOTI_QUERYSWITCH);
  }

  // A small card of a person, two across and two down a sheet, 10 mm
  // margins, 5 mm between the cards across and 3 mm down.
  cFormView* openCards() {
    root->rect = RECT{0, 0, 300, 120};
    root->fillColor = 0xFFFFFF;
    cUserItem* label = add(ITEM_LABEL, "Label1", RECT{10, 12, 70, 34});
    label->caption = "이름:";
    label->valueText = "이름:";
    label->borderStyle = BORDER_NONE;
    addFieldItem("Name", "NAME", RECT{80, 10, 240, 34});
    addFieldItem("Age", "AGE", RECT{80, 44, 160, 68});
    cUserItem* hidden = addFieldItem("Secret", "AGE", RECT{170, 44, 230, 68});
    hidden->addFlag(ITEMF_NOPRINT);
    form->recordsAcross = 2;
    form->recordsDown = 2;
    form->marginLeft = form->marginTop = form->marginRight = form->marginBottom = 100;
    form->gapX = 50;
    form->gapY = 30;
    return open(0);
  }

  std::string pdf() const { return folder / "office.pdf"; }

  std::unique_ptr<qoplat::testkit::PrintServer> server;
};

}  // namespace formtest
