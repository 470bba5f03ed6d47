// Repainting a full 1024 x 768 window of text and grid lines, as a table view
// does when it scrolls a page.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "platform/window/paint.h"
#include "platform/window/window.h"

namespace {

// Messages other than WM_PAINT take the default handling. Painting reads the client size afresh,
// so rows and columns fill whatever size the window has.
LRESULT CALLBACK paintProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg != WM_PAINT) return DefWindowProcA(hwnd, msg, wParam, lParam);
  PaintScope painting(hwnd);
  HDC dc = painting.dc();
  RECT client;
  GetClientRect(hwnd, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
  HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  HPEN grid = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
  HGDIOBJ oldPen = SelectObject(dc, grid);
  SetBkMode(dc, TRANSPARENT);
  TEXTMETRICA tm;
  GetTextMetricsA(dc, &tm);
  int rowHeight = tm.tmHeight + 4;
  char line[160];
  // The test is on the row's top edge, so a last row that is partly cut off is still drawn.
  for (int row = 0, y = 0; y < client.bottom; ++row, y += rowHeight) {
    std::snprintf(line, sizeof line, "%5d  거래처 %03d  서울특별시 중구 세종대로 %d  Invoice %08d  금액 %9d원", row, row % 97,
                  row * 7, row * 31337, row * 1250);
    // Text repeats every 512 pixels: at a width of 1024 it starts at x = 4 and x = 516.
    for (int x = 0; x < client.right; x += 512) TextOutA(dc, x + 4, y + 2, line, static_cast<int>(std::strlen(line)));
    MoveToEx(dc, 0, y + rowHeight - 1, nullptr);
    LineTo(dc, client.right, y + rowHeight - 1);
  }
  for (int x = 128; x < client.right; x += 128) {
    MoveToEx(dc, x, 0, nullptr);
    LineTo(dc, x, client.bottom);
  }
  // The pen must leave the device context before DeleteObject, since a selected pen must not be
  // deleted.
  SelectObject(dc, oldPen);
  SelectObject(dc, oldFont);
  DeleteObject(grid);
  return 0;
}

HWND makeWindow() {
  WNDCLASSA wc{};
  wc.lpfnWndProc = paintProc;
  wc.lpszClassName = "QoRepaintBench";
  RegisterClassA(&wc);
  return CreateWindowExA(0, "QoRepaintBench", "", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr, nullptr, nullptr,
                         nullptr);
}

void BM_RepaintFullWindow(benchmark::State& state) {
  // Static, because the library may call this function several times while it settles the
  // iteration count; the class and window are then made once.
  static HWND window = makeWindow();
  UpdateWindow(window);  // fonts and glyphs are made once, outside the timing
  for (auto _ : state) {
    // UpdateWindow sends WM_PAINT at once, but does so just when something is invalid. Without
    // this call the loop would time no painting.
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RepaintFullWindow)->Unit(benchmark::kMillisecond);

}  // namespace
