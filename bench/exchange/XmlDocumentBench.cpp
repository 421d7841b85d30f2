// Reading and writing the program's XML files at sizes beyond what it ships: a catalog-like
// document parsed and walked, and a macro file of n events built element by element as the
// export does (each element and attribute is spliced into the text).
#include <benchmark/benchmark.h>

#include <string>

#include "exchange/XmlDocument.h"

namespace {

std::wstring MacroFile(int events) {
  XmlDocument xml;
  xml.SetDoc(L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
  xml.AddElem(L"macro");
  xml.IntoElem();
  xml.AddElem(L"macroinfo");
  xml.SetAttrib(L"macro_name", L"Benchmark & co");
  xml.AddElem(L"macroitems");
  xml.IntoElem();
  for (int i = 0; i < events; ++i) {
    xml.AddElem(L"item");
    xml.SetAttrib(L"desc", i % 2 == 0 ? L"A 按下" : L"A 松开");
    xml.SetAttrib(L"index", i);
    xml.SetAttrib(L"type", 2 + i % 2);
    xml.SetAttrib(L"value", 4);
    xml.SetAttrib(L"timestamp", 50);
  }
  return xml.GetDoc();
}

void BM_WriteMacroFile(benchmark::State& state) {
  const int events = static_cast<int>(state.range(0));
  std::size_t size = 0;
  for (auto _ : state) size = MacroFile(events).size();
  state.SetItemsProcessed(state.iterations() * events);
  state.counters["chars"] = static_cast<double>(size);
}
BENCHMARK(BM_WriteMacroFile)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_ParseAndReadMacroFile(benchmark::State& state) {
  const int events = static_cast<int>(state.range(0));
  const std::wstring text = MacroFile(events);
  for (auto _ : state) {
    XmlDocument xml;
    xml.SetDoc(text);
    xml.FindElem(L"macro");
    xml.IntoElem();
    xml.FindElem(L"macroitems");
    xml.IntoElem();
    long sum = 0;
    while (xml.FindElem(L"item")) sum += static_cast<long>(xml.GetAttrib(L"timestamp").size());
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * events);
  state.SetBytesProcessed(state.iterations() * static_cast<long>(text.size() * sizeof(wchar_t)));
}
BENCHMARK(BM_ParseAndReadMacroFile)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
