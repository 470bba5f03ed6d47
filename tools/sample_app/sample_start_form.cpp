// The sample's start form: the address book's fields with their labels,
// the person's contacts in a child-table object, a button whose macro finds
// a person and moves there, a button that opens the application's menu
// (printing, export), and a procedure that fills an empty address and
// keeps the name's first letter when a name is typed. The macro and the procedures are kept in the
// address table's dictionary, where a form with a base table looks for
// names without a prefix.
#include <string>

#include "core/event.h"
#include "core/value_type.h"
#include "forms/form_file.h"
#include "forms/form_header.h"
#include "forms/user_item.h"
#include "language/actions/macro.h"
#include "language/actions/menu.h"
#include "language/actions/stored_automation.h"
#include "services/app_info.h"
#include "storage/dictionary/dictionary.h"
#include "storage/tables/table.h"
#include "tools/sample_app/sample_application.h"
#include "tools/sample_app/sample_people.h"

namespace {

// The form's page and the rows of fields, in form units.
constexpr int kWidth = 620;
constexpr int kHeight = 440;
constexpr int kLeft = 12;
constexpr int kTop = 12;
constexpr int kRowStep = 32;
constexpr int kLabelWidth = 60;

cUserItem* newItem(uint16_t kind, cUserItem& root) {
  cUserItem* item = newObject();
  item->setType(kind);
  item->initName(&root);
  return item;
}

// Labels and field boxes of the table's first fields, one row each; the
// last ones are shown by the choice objects.
int addFieldRows(cUserItem& root, cTable& table, int count) {
  int y = kTop;
  for (int field = 0; field < count; ++field) {
    cUserItem* label = newObject();
    cUserItem* box = newObject();
    int32_t placed = cUserItem::setUIDefFld(&root, label, box, kLeft, y, &table, field, 0);
    if (!placed) {
      deleteObject(label);
      deleteObject(box);
      return 0;
    }
    // The labels line up in one column whatever their captions.
    label->rect.right = label->rect.left + kLabelWidth;
    root.appendChild(label);
    int width = box->GetCx();
    box->rect.left = kLeft + kLabelWidth + 5;
    box->rect.right = box->rect.left + width;
    root.appendChild(box);
    y += kRowStep;
  }
  return 1;
}

cMacro findMacro() {
  cMacro macro;
  macro.setName(kSampleFindMacro);
  macro.append(new cAction("Proc", (std::string(kSampleChooseProc) + ";1").c_str()));
  // Variable; field; from the start; mode; flag.
  macro.append(new cAction("Find", (std::string(kSampleFindVariable) + ";이름;1;0;0").c_str()));
  return macro;
}

}  // namespace

int writeSampleStartForm(const char* folder) {
  std::string tablePath = sampleFilePath(folder, "ADDRESS.YB");
  cTable table;
  if (!table.open(tablePath.c_str())) return 0;

  cFormHeader form;
  form.baseTable = tablePath.c_str();
  form.recordsAcross = form.recordsDown = 1;
  form.projectStamp = qoApp()->projectStamp();

  cUserItem* root = newObject();
  root->setType(ITEM_BACKGROUND);
  root->rect = {0, 0, kWidth, kHeight};
  root->setColorBFT(0x808080, 0xF0F0F0, 0);
  root->setBorder(BORDER_SUNKEN);
  form.setRoot(root);
  if (!addFieldRows(*root, table, kSampleFormFields)) return 0;

  // Typing a name fills an empty address and keeps its first letter.
  cUserItem* nameBox = root->findChild("Field2");
  if (nameBox) nameBox->eventSetAction(EVENT_UPDATED, "Proc", (std::string(kSampleFillProc) + ";1").c_str());

  // Between the fields and the contacts: whether the person is married,
  // and whether the entry is a company (else a person). Each is a check box
  // bound to a form variable: its procedure keeps the choice in the record,
  // and each record shown puts it back by assigning the variable. An object
  // function such as setCheck would not do for this: the print preview
  // refuses those, and its pages would show the choice of the record the
  // preview was entered from.
  // Each object says in the status bar what it is for while it has the
  // focus, as the fields do by their comments.
  const char* boxes[][3] = {{"기혼", kSampleMarriedProc, "결혼한 사람이면 표시합니다."},
                            {kSampleCompanyBox, kSampleSortProc, "회사이면 표시합니다 (아니면 개인)."}};
  for (int i = 0; i < 2; ++i) {
    cUserItem* box = newItem(ITEM_CHECKBOX, *root);
    box->caption = boxes[i][0];
    box->description = boxes[i][2];
    if (i == 1) box->setName(kSampleCompanyBox);
    box->setSource(boxes[i][0]);
    box->dataType = TYPE_STR;
    box->eventSetAction(EVENT_UPDATED, "Proc", (std::string(boxes[i][1]) + ";1").c_str());
    box->rect = {kLeft + i * 120, 172, kLeft + 90 + i * 120, 190};
    box->setColorBFT(0, 0xF0F0F0, 0);
    root->appendChild(box);
  }

  // The contacts come after the choices above them: Tab goes from the
  // birthday to the married box and the two choices, then into the grid,
  // which keeps Tab for its own cells; Ctrl+Tab leaves it for the buttons.
  cUserItem* contacts = newItem(ITEM_CHILDTABLE, *root);
  contacts->setSource("CONTACT.YB");
  contacts->description = "이 사람과 연락한 기록: Tab으로 칸을 옮기고 Ctrl+Tab으로 나갑니다.";
  contacts->rect = {kLeft, 200, kWidth - 20, kHeight - 20};
  contacts->setColorBFT(0x808080, 0xFFFFFF, 0);
  contacts->setBorder(BORDER_SINGLE);
  // Its columns can be sized and moved by their headers, as in a table's grid.
  contacts->addFlag(ITEMF_GRIDOPTION);
  root->appendChild(contacts);

  root->eventSetAction(EVENT_RECORDMOVED, "Proc", (std::string(kSampleShowChoicesProc) + ";1").c_str());

  cUserItem* button = newItem(ITEM_BUTTON, *root);
  button->caption = "찾기";
  button->description = "정해 둔 이름의 사람을 찾아 보여 줍니다.";
  button->rect = {kWidth - 120, kTop, kWidth - 20, kTop + 28};
  button->setColorBFT(0, 0xC0C0C0, 0);
  button->eventSetAction(EVENT_CLICK, "Macro", kSampleFindMacro);
  root->appendChild(button);

  // Under it, the button that opens the application's menu.
  cUserItem* menuButton = newItem(ITEM_BUTTON, *root);
  menuButton->caption = kSampleMenuButton;
  menuButton->setName(kSampleMenuButton);
  menuButton->description = "인쇄, 보고서, 내보내기와 가져오기, 보는 순서를 고릅니다.";
  menuButton->rect = {kWidth - 120, kTop + 36, kWidth - 20, kTop + 64};
  menuButton->setColorBFT(0, 0xC0C0C0, 0);
  menuButton->eventSetAction(EVENT_CLICK, "menuPopUp", kSampleMenu);
  root->appendChild(menuButton);

  // Under that: the button that opens the menu of queries.
  cUserItem* queries = newItem(ITEM_BUTTON, *root);
  queries->caption = kSampleQueryMenu;
  queries->description = "사람마다 연락한 횟수를 봅니다.";
  queries->rect = {kWidth - 120, kTop + 72, kWidth - 20, kTop + 100};
  queries->setColorBFT(0, 0xC0C0C0, 0);
  queries->eventSetAction(EVENT_CLICK, "menuPopUp", kSampleQueryMenu);
  root->appendChild(queries);
  cMenu queryMenu;
  queryMenu.setName(kSampleQueryMenu);
  auto* entry = new cMenuItem;
  entry->caption = kSampleQueryMenuEntry;
  entry->action.setName("modalOpen");
  entry->action.setParam(kSampleQuery);
  queryMenu.append(entry);

  // The procedures and the macro live in the table's dictionary.
  std::string chosen = std::string(kSampleFindVariable) + " = \"" + samplePerson(kSampleFoundPerson).name + "\";";
  // A cut of one byte leaves nothing of a two-byte Korean letter: such a
  // name's first letter is its first two bytes.
  std::string fill = std::string("if (주소 == \"\") 주소 = 이름 + \" 님의 주소\"; if (strSubStr(이름, 1, 1) == \"\") ") +
                     kSampleInitialField + " = strSubStr(이름, 1, 2); else " + kSampleInitialField +
                     " = strSubStr(이름, 1, 1);";
  std::string keepMarried = std::string("if (기혼 == \"*\") ") + kSampleMarriedField + " = \"예\"; else " +
                            kSampleMarriedField + " = \"\";";
  const std::string company = kSampleCompanyBox;
  std::string sort = "if (" + company + " == \"*\") " + kSampleSortField + " = \"회사\"; else " + kSampleSortField +
                     " = \"개인\";";
  std::string show = std::string("if (") + kSampleMarriedField + " == \"예\") 기혼 = \"*\"; else 기혼 = \"\"; if (" +
                     kSampleSortField + " == \"회사\") " + company + " = \"*\"; else " + company + " = \"\";";
  cMacro macro = findMacro();
  if (!dicSetProc(tablePath.c_str(), kSampleChooseProc, chosen.c_str()) ||
      !dicSetProc(tablePath.c_str(), kSampleFillProc, fill.c_str()) ||
      !dicSetProc(tablePath.c_str(), kSampleMarriedProc, keepMarried.c_str()) ||
      !dicSetProc(tablePath.c_str(), kSampleSortProc, sort.c_str()) ||
      !dicSetProc(tablePath.c_str(), kSampleShowChoicesProc, show.c_str()) ||
      !dicSetMacro(tablePath.c_str(), kSampleFindMacro, &macro) ||
      !dicSetMenu(tablePath.c_str(), kSampleQueryMenu, &queryMenu) || !writeSampleMenu(tablePath.c_str()))
    return 0;
  table.close();

  return cFormFile(sampleFilePath(folder, kSampleStartForm).c_str()).save(form);
}
