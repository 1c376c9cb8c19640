#include "game/data/TableText.h"

bool TableText::IsLangJp() { return true; }
