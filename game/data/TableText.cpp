#include "game/data/TableText.h"

#include "game/core/StringData.h"

bool TableText::IsLangJp() { return StringData::IsLangJp(); }
