// Opening a rich-text file of 1 MB: the RTF read into the editor's
// document and the whole text laid out in lines at a page's width.
#include <benchmark/benchmark.h>

#include <string>

#include "outside/qote/layout.h"
#include "outside/qote/rtf.h"

namespace {

// About 1 MB of RTF as the editor writes it: Korean and English words in
// several styles, paragraphs of a few lines, some centred or indented.
const std::string& megabyteFile() {
  static const std::string file = [] {
    qote::RichDocument doc;
    uint16_t styles[4];
    for (int i = 0; i < 4; ++i) {
      qote::CharStyle s;
      s.halfPoints = static_cast<uint16_t>(20 + 4 * i);
      s.bits = static_cast<uint8_t>(i);
      s.color = i == 3 ? 0x0000C0 : qote::kAutoColor;
      styles[i] = doc.styleIndex(s);
    }
    const char* words[] = {"한글 ", "문서의 ", "글자를 ", "rich ", "text ", "편집기에서 ", "layout ", "읽습니다. "};
    std::string rtf;
    for (int p = 0; rtf.size() < 1000000; ++p) {
      doc.paragraphs.emplace_back();
      doc.paragraphs.back().format.align = p % 5 == 0 ? qote::Align::kCenter : qote::Align::kLeft;
      doc.paragraphs.back().format.leftIndent = p % 3 == 0 ? 720 : 0;
      for (int w = 0; w < 60; ++w) {
        std::string word = words[(p + w) % 8];
        doc.paragraphs.back().text += word;
        doc.paragraphs.back().style.insert(doc.paragraphs.back().style.end(), word.size(), styles[(w / 7) % 4]);
      }
      if (p % 200 == 199) rtf = qote::writeRtf(doc);
    }
    return rtf;
  }();
  return file;
}

void BM_OpenAndLayOutMegabyte(benchmark::State& state) {
  const std::string& rtf = megabyteFile();
  size_t lines = 0;
  for (auto _ : state) {
    qote::RichDocument doc;
    qote::readRtf(rtf, doc);
    qote::FontCache fonts(96);
    qote::Layout layout;
    layout.build(doc, 800, fonts);
    lines = layout.lines().size();
    benchmark::DoNotOptimize(lines);
  }
  state.counters["bytes"] = static_cast<double>(rtf.size());
  state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_OpenAndLayOutMegabyte)->Unit(benchmark::kMillisecond);

void BM_ReadMegabyteOnly(benchmark::State& state) {
  const std::string& rtf = megabyteFile();
  for (auto _ : state) {
    qote::RichDocument doc;
    qote::readRtf(rtf, doc);
    benchmark::DoNotOptimize(doc.paragraphs.size());
  }
}
BENCHMARK(BM_ReadMegabyteOnly)->Unit(benchmark::kMillisecond);

}  // namespace
