/*
 * Turns an orvekctl request and the program's answer into JSON texts and back, and matches a
 * --model text against one catalog model. Each reader parses without exceptions and then reads
 * every field with at(). So a text that is not a JSON object, lacks a field or holds a field of
 * the wrong type gives none rather than a partly filled value.
 */
#include "cli/CtlRequest.h"

#include <algorithm>
#include <cctype>

#include "platform/os/TextConvert.h"

using json = nlohmann::json;

std::string CtlRequest::ToText() const {
  // Inside a member function the bare name json means the bool member, which hides the file's
  // alias, so the library type is spelled out in full here and in FromText.
  return nlohmann::json{{"args", args}, {"json", this->json}, {"model", model}, {"profile", profile}, {"simulate", simulate},
              {"folder", folder}}
      .dump();
}

std::optional<CtlRequest> CtlRequest::FromText(const std::string& text) {
  // With exceptions off, a syntax error comes back as a discarded value instead of throwing.
  const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
  try {
    CtlRequest r;
    r.args = parsed.at("args").get<std::vector<std::string>>();
    r.json = parsed.at("json").get<bool>();
    r.model = parsed.at("model").get<std::string>();
    r.profile = parsed.at("profile").get<int>();
    r.simulate = parsed.at("simulate").get<bool>();
    r.folder = parsed.at("folder").get<std::string>();
    return r;
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
}

std::string AnswerToText(const CtlResult& result) {
  return json{{"status", result.status}, {"out", result.out}, {"err", result.err}}.dump();
}

std::optional<CtlResult> AnswerFromText(const std::string& text) {
  const json parsed = json::parse(text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
  try {
    CtlResult r;
    r.status = parsed.at("status").get<int>();
    r.out = parsed.at("out").get<std::string>();
    r.err = parsed.at("err").get<std::string>();
    return r;
  } catch (const json::exception&) {
    return std::nullopt;
  }
}

bool ModelMatches(const std::string& wanted, int devType, const std::wstring& attr, const std::wstring& name) {
  auto lower = [](std::string t) {
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
    return t;
  };
  const std::string w = lower(wanted);
  // The type matches only as its exact decimal text ("101" for 101). The names match after both
  // sides are lowered byte by byte, so "KESTREL" matches a layout "kestrel".
  return wanted == std::to_string(devType) || w == lower(plat::ToUtf8(attr)) || w == lower(plat::ToUtf8(name));
}
