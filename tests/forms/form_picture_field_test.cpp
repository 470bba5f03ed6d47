// A picture field of a running form as a person uses it: its window shows
// the record's picture fitted, its menu offers the full-screen view, the
// file commands and delete; deleting empties the field's blob, pasting a
// picture from the clipboard stores it in the field, and a disabled field
// shows its picture without letting it change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/image_window.h"
#include "core/memory.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/clipboard.h"
#include "platform/window/menus.h"
#include "storage/records/table_records.h"
#include "storage/tables/blob_values.h"
#include "tests/forms/picture_files.h"
#include "tests/forms/running_form_fixture.h"

namespace {

using formtest::RunningForm;
using formtest::twoColourBmp;

class FormPictureField : public RunningForm {
 protected:
  // The first person's photo stored from a BMP file, and a form with the
  // photo field fitted (zoom 0) beside the name.
  cFormView* openWithPhoto(bool enabled = true) {
    std::vector<unsigned char> bmp = twoColourBmp(60, 40);
    std::string file = folder / "face.bmp";
    FILE* out = fopen(file.c_str(), "wb");
    fwrite(bmp.data(), 1, bmp.size(), out);
    fclose(out);
    std::vector<char> buffer(static_cast<size_t>(table.recSize()));
    EXPECT_TRUE(table.records().recRead(buffer.data(), 0));
    EXPECT_TRUE(dbPasteImage(&table, 0, buffer.data(), 4, file.c_str(), 0)) << message();
    uint32_t flags = 0;
    EXPECT_TRUE(table.records().recUpdate(buffer.data(), 0, &flags)) << message();
    buildPeopleForm();
    cUserItem* photo = addFieldItem("Photo", "PHOTO", RECT{260, 50, 380, 150});
    photo->pictureZoom = 0;
    photo->textLayout = 2;  // centred
    if (!enabled) photo->addFlag(ITEMF_DISABLED);
    return open();
  }
  cImageWnd* photoWindow() {
    cUserItem* photo = item("Photo");
    return photo->wndType() == ITEMWND_IMAGE ? static_cast<cImageWnd*>(photo->control()) : nullptr;
  }
  COLORREF photoPixel(int x, int y) {
    UpdateWindow(item("Photo")->window);
    return ui.pixel(item("Photo")->window, x, y);
  }
  std::vector<std::string> menuOfPhoto() { return menuAt(item("Photo")->window, 10, 10); }
  int32_t storedPhoto(cFormView* view) {
    return blobOffsetIn(view->recordBuffer(), *table.getFld(4));
  }
};

TEST_F(FormPictureField, TheFieldsWindowShowsTheRecordsPictureFitted) {
  cFormView* view = openWithPhoto();
  ASSERT_NE(view, nullptr);
  cImageWnd* window = photoWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->cxImage(), 60);
  EXPECT_EQ(window->scale(), 0);
  EXPECT_EQ(window->isShowOnly(), 0);
  RECT client;
  GetClientRect(window->wnd(), &client);
  // 60 x 40 fitted into the window's width, centred: red, then blue.
  EXPECT_EQ(photoPixel(client.right / 4, client.bottom / 2), RGB(255, 0, 0));
  EXPECT_EQ(photoPixel(client.right * 3 / 4, client.bottom / 2), RGB(0, 0, 255));
  UpdateWindow(frameWindow);
  EXPECT_TRUE(ui.writePng(frameWindow, std::string(QO_TEST_BINARY_DIR) + "/form_picture_field.png"));
  EXPECT_EQ(menuOfPhoto(),
            (std::vector<std::string>{"Full Screen", "서류에서 베껴오기..", "외부서류에 연결하기..", "삭제(&D)", "|",
                                      "레코드 삭제\tCtrl+Del", "레코드 복구\tShift+Ctrl+Del"}));
}

TEST_F(FormPictureField, DeleteEmptiesTheFieldAndPasteFillsItFromTheClipboard) {
  cFormView* view = openWithPhoto();
  ASSERT_NE(view, nullptr);
  ASSERT_NE(storedPhoto(view), 0);
  ui.click(item("Photo")->window, 10, 10);
  ui.runUntilIdle();
  // Copy, then delete: the window and the field are empty.
  press('C', {VK_CONTROL});
  press(VK_DELETE);
  EXPECT_TRUE(photoWindow()->image().isEmpty());
  EXPECT_EQ(storedPhoto(view), 0);
  EXPECT_EQ(photoPixel(20, 20), item("Photo")->fillColor);
  // The copied picture pasted back becomes the field's new blob.
  press('V', {VK_CONTROL});
  EXPECT_NE(storedPhoto(view), 0);
  ASSERT_FALSE(photoWindow()->image().isEmpty());
  EXPECT_EQ(photoWindow()->cxImage(), 60);
  OpenClipboard(nullptr);
  EmptyClipboard();
  CloseClipboard();
}

TEST_F(FormPictureField, ADisabledFieldShowsItsPictureButKeepsIt) {
  cFormView* view = openWithPhoto(false);
  ASSERT_NE(view, nullptr);
  ASSERT_NE(photoWindow(), nullptr);
  EXPECT_EQ(photoWindow()->isShowOnly(), 1);
  EXPECT_EQ(menuOfPhoto(), (std::vector<std::string>{"Full Screen", "|", "레코드 삭제\tCtrl+Del",
                                                     "레코드 복구\tShift+Ctrl+Del"}));
  SetFocus(item("Photo")->window);
  press(VK_DELETE);
  EXPECT_FALSE(photoWindow()->image().isEmpty());
  EXPECT_NE(storedPhoto(view), 0);
}

}  // namespace
