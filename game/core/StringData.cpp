/*
 * Holds one lazily created instance with the text rows and the chosen language. Its constructor
 * sizes the rows, fills them from the table and then reads the language from the store. The static
 * lookups turn a name into an id through a shared index, and GetStringData turns the id into text
 * in the current language. Texts are looked up at each call, so a language change affects later
 * calls, not strings already handed out.
 */
#include "game/core/StringData.h"

#include <memory>
#include <unordered_map>

#include "engine/Csv.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "game/core/PrefsStore.h"

namespace {

std::unique_ptr<StringData>& Instance() {
  static std::unique_ptr<StringData> instance;
  return instance;
}

// Built on first use and independent of the instance, so it survives ResetInstance. The position
// in kStrNames is the id, which ties the order of that list to the values of Str.
const std::unordered_map<std::string_view, int>& NameIndex() {
  static const std::unordered_map<std::string_view, int> index = [] {
    std::unordered_map<std::string_view, int> map;
    for (int i = 0; i < kStrCount; ++i) map.emplace(kStrNames[static_cast<std::size_t>(i)], i);
    return map;
  }();
  return index;
}

std::string ReplaceLineBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only a backslash followed by 'n' is replaced; the bounds test lets a lone backslash at the
    // end of the text through unchanged.
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

StringData::StringData() {
  listStrName.assign(kStrNames.begin(), kStrNames.end());
  // Must come before GetExcelData, which writes rows by id without growing the vector. An id
  // without a record keeps empty texts.
  data.resize(static_cast<std::size_t>(kStrCount));
  GetExcelData();
  Load();
}

StringData& StringData::GetInstance() {
  auto& instance = Instance();
  // The constructor is private, so std::make_unique could not call it. References returned from
  // here dangle after ResetInstance.
  if (!instance) instance.reset(new StringData());
  return *instance;
}

void StringData::ResetInstance() { Instance().reset(); }

void StringData::GetExcelData() {
  const auto text = engine::Resources::LoadText(TablePath, ".csv");
  if (!text) {
    engine::Log::Error("Excel Data Read Error!");
    return;
  }
  const engine::CsvTable table = engine::ParseCsv(*text);
  // Leaving early keeps loaded false, which makes GetStringData answer with id names. Unlike in
  // StringCheck, records read before a parse error are not used.
  if (!table.ok || table.records.empty()) {
    engine::Log::Error("Excel Data Read Error!");
    if (!table.ok) {
      engine::Log::Error("StringData.csv:" + std::to_string(table.errorLine) + ": " + table.error);
    }
    return;
  }
  const auto& header = table.records[0].fields;
  int colEnum = -1, colJp = -1, colEn = -1;
  for (std::size_t c = 0; c < header.size(); ++c) {
    if (header[c] == "Enum") colEnum = static_cast<int>(c);
    if (header[c] == "Jp") colJp = static_cast<int>(c);
    if (header[c] == "En") colEn = static_cast<int>(c);
  }
  if (colEnum < 0 || colJp < 0 || colEn < 0) {
    engine::Log::Error("Excel Data Read Error!");
    engine::Log::Error("StringData.csv:1: the header needs the columns Enum, Jp and En");
    return;
  }
  auto cell = [](const engine::CsvRecord& record, int col) -> std::string {
    const auto c = static_cast<std::size_t>(col);
    return c < record.fields.size() ? record.fields[c] : std::string();
  };
  bool reportedOrder = false;
  for (std::size_t r = 1; r < table.records.size(); ++r) {
    const auto& record = table.records[r];
    const std::string name = cell(record, colEnum);
    const auto found = NameIndex().find(name);
    if (found == NameIndex().end()) {
      engine::Log::Error("StringData.csv:" + std::to_string(record.line) + ": unknown id name " + name);
      // An unknown name costs only its own row; the rest of the table still loads.
      continue;
    }
    const int id = found->second;
    // Record 0 is the header, so record 1 should hold id 0. One inserted row shifts all that
    // follow, hence only the first mismatch is logged.
    if (!reportedOrder && id != static_cast<int>(r) - 1) {
      engine::Log::Error("StringData.csv:" + std::to_string(record.line) + ": row order differs from the ids at " +
                         name);
      reportedOrder = true;
    }
    // The row is chosen by id, not by position, so a repeated name overwrites the earlier texts.
    Row& row = data[static_cast<std::size_t>(id)];
    row.jp = cell(record, colJp);
    row.en = cell(record, colEn);
    row.present = true;
  }
  loaded = true;
}

std::string StringData::GetStringData(int id) const {
  if (id < 0 || id >= kStrCount) {
    engine::Log::Error("GetStringData: id is invalidate! " + std::to_string(id));
    return "";
  }
  // Without a table every text shows its id name, so the game stays usable and the fault is visible.
  if (!loaded) return listStrName[static_cast<std::size_t>(id)];
  const Row& row = data[static_cast<std::size_t>(id)];
  switch (lang) {
    case Lang::English:
      return ReplaceLineBreaks(row.en);
    case Lang::Japanese:
      return ReplaceLineBreaks(row.jp);
  }
  return "";
}

std::string StringData::Get(Str str) { return GetInstance().GetStringData(static_cast<int>(str)); }

std::string StringData::Get(std::string_view name) { return GetInstance().GetStringData(GetStr(name)); }

int StringData::GetStr(std::string_view name) {
  const auto found = NameIndex().find(name);
  if (found == NameIndex().end()) {
    engine::Log::Error("GetStr invalid name: " + std::string(name));
    return 0;
  }
  return found->second;
}

Str StringData::GetStrByName(std::string_view name) {
  if (auto str = FindStr(name)) return *str;
  engine::Log::Error("GetStrByName: not found = " + std::string(name));
  return Str::DUMMY_TEXT;
}

std::optional<Str> StringData::FindStr(std::string_view name) {
  const auto found = NameIndex().find(name);
  if (found == NameIndex().end()) return std::nullopt;
  return static_cast<Str>(found->second);
}

std::string_view StringData::NameOf(Str str) {
  const int id = static_cast<int>(str);
  if (id < 0 || id >= kStrCount) return {};
  return kStrNames[static_cast<std::size_t>(id)];
}

void StringData::SetText(engine::Label* label, Str str) {
  if (label == nullptr) {
    engine::Log::Error("SetText: text is null!");
    return;
  }
  // The label gets a copy of the text in the current language; after SetLanguage it must be set
  // again.
  label->text = Get(str);
}

bool StringData::IsLangJp() { return GetInstance().lang == Lang::Japanese; }

StringData::Lang StringData::GetLanguage() { return GetInstance().lang; }

void StringData::SetLanguage(Lang language) {
  // Fetched before the change: if this call creates the instance, its Load runs first and cannot
  // overwrite the new language.
  StringData& instance = GetInstance();
  // Any value other than English becomes Japanese, so Save writes only 0 or 1.
  instance.lang = language == Lang::English ? Lang::English : Lang::Japanese;
  instance.Save();
}

const char* StringData::LangName(Lang language) {
  return language == Lang::English ? "English" : "Japanese";
}

void StringData::Save() {
  // The enum's number is the saved form, so renumbering Lang would change the meaning of stored
  // settings.
  PrefsStore::SetInt(LanguageKey, static_cast<int>(lang));
  engine::Log::Info(std::string("Save: Lang = ") + LangName(lang));
}

void StringData::Load() {
  engine::Log::Info(std::string("systen lang:") + LangName(Lang::Japanese));
  const int stored = PrefsStore::GetInt(LanguageKey, static_cast<int>(Lang::Japanese));
  // The stored number is compared, not cast, so an unknown value such as 7 is logged and never
  // reaches lang.
  if (stored == static_cast<int>(Lang::English)) {
    lang = Lang::English;
  } else {
    if (stored != static_cast<int>(Lang::Japanese)) {
      engine::Log::Error("Load: unknown language " + std::to_string(stored) + ", using Japanese");
    }
    lang = Lang::Japanese;
  }
  engine::Log::Info(std::string("Load: Lang = ") + LangName(lang));
}
