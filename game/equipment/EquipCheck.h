#pragma once

class ContentReport;

// The equipment's part of the content checker: every piece of the new game's outfit
// (EquipManager::DefaultEquipItems) is a row of EquipData and belongs in the slot it is put in, and
// every piece of the shop's default stock (ShopWindowController::EQUIP_ITEM) is a row.
class EquipCheck {
 public:
  static void Check(ContentReport& report);
  static void CheckDefaultStock(ContentReport& report);
};
