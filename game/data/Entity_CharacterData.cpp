/*
 * Turns character rows into displayable text and image paths, and lists the table's columns. Text
 * goes in two steps: InitString resolves the text ids read from the table into string ids, then
 * the getters fetch the string for such an id on each call. CharacterData runs InitString over its
 * rows after loading.
 */
#include "game/data/Entity_CharacterData.h"

#include "game/core/Const.h"
#include "game/core/StringData.h"
#include "game/data/TableText.h"

using P = Entity_CharacterData::Param;

// Has to run before the text getters, and again if one of these id columns is changed, since the
// getters read only the resolved ids. The original id texts stay in place because lookup by name
// compares against them.
void P::InitString() {
  nameStringId = TableText::ResolveStr(NameId);
  secondNameStringId = TableText::ResolveStr(SecondNameId);
  firstLookNameStringId = TableText::ResolveStr(FirstLookNameId);
  jobNameStringId = TableText::ResolveStr(JobId);
  descriptionStringId = TableText::ResolveStr(DescriptionId);
}

std::string P::Name() const { return StringData::Get(nameStringId); }
std::string P::SecondName() const { return StringData::Get(secondNameStringId); }
std::string P::FirstLookName() const { return StringData::Get(firstLookNameStringId); }
std::string P::JobName() const { return StringData::Get(jobNameStringId); }
std::string P::Description() const { return StringData::Get(descriptionStringId); }
// Folder and file name are joined as they stand, with no separator added between them.
std::string P::ImagePathLarge() const { return std::string(Const::Path::Chara) + ImagePath; }
std::string P::ImagePathFace() const { return std::string(Const::Path::Chara) + FacePath; }

// The two card percentages are marked optional; the other columns are not.
const std::vector<TableColumn<P>>& P::Columns() {
  static const std::vector<TableColumn<P>> columns = {
      Col("Id", &P::Id),
      Col("IsNPC", &P::IsNPC),
      Col("IsDLC", &P::IsDLC),
      Col("ImagePath", &P::ImagePath),
      Col("FacePath", &P::FacePath),
      Col("JumpName", &P::JumpName),
      Col("NameId", &P::NameId),
      Col("SecondNameId", &P::SecondNameId),
      Col("FirstLookNameId", &P::FirstLookNameId),
      Col("DescriptionId", &P::DescriptionId),
      Col("JobId", &P::JobId),
      Col("GrowType", &P::GrowType),
      Col("VIT", &P::VIT),
      Col("STR", &P::STR),
      Col("INT", &P::INT),
      Col("AGI", &P::AGI),
      Col("DEX", &P::DEX),
      Col("MEN", &P::MEN),
      Col("growVIT", &P::growVIT),
      Col("growSTR", &P::growSTR),
      Col("growINT", &P::growINT),
      Col("growAGI", &P::growAGI),
      Col("growDEX", &P::growDEX),
      Col("growMEN", &P::growMEN),
      Col("percentPhysicalCard", &P::percentPhysicalCard, ColumnNeed::Optional),
      Col("percentMagicCard", &P::percentMagicCard, ColumnNeed::Optional),
      Col("charSkillId", &P::charSkillId),
      Col("Street", &P::Street),
      Col("BackStreet", &P::BackStreet),
      Col("Bar", &P::Bar),
      Col("Hours", &P::Hours),
      Col("Days", &P::Days),
  };
  return columns;
}
