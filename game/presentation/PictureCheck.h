#pragma once
#include <string>
#include <string_view>
#include <vector>

class ContentReport;

// Content checks of pictures and frame animations, run by `morvantis --check-content`:
//   - every picture the game names exists: the fixed ones of the code (buttons, symbols, moon phases, event
//     pictures...), those the tables name (monsters, items, equipment, materials, characters, cards, the
//     area views of each dungeon's picture folder) and every sprite of every layout;
//   - every animation the tables name exists (Anims/Prefabs/Battle/<EffectPath>), as do the fixed ones,
//     and every frame of every animation file exists;
//   - every shipped PNG under Images/ is a whole, undamaged PNG of its family's size (Art/Sizes.csv; a
//     monster's family is the sample monster of its size).
class PictureCheck {
 public:
  struct Family {
    std::string pattern;  // "Images/Stage/*": "*" is any run of characters inside one path segment
    int width = 0;        // canvas units
    int height = 0;
    int density = 1;      // file pixels per canvas unit of the generated picture
  };

  static void Check(ContentReport& report);

  // The picture families of "Art/Sizes.csv" under the resource roots; problems go to the report.
  static std::vector<Family> LoadFamilies(ContentReport& report);
  static const Family* FamilyOf(const std::vector<Family>& families, std::string_view path);
  static bool Matches(std::string_view pattern, std::string_view path);

  // Pictures and animations the code names by fixed path (without the table-built ones).
  static const std::vector<std::string>& FixedPictures();
  static const std::vector<std::string>& FixedAnimations();
};
