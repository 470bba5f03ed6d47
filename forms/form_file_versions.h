// What the item block of a form document holds in each version, so that
// the reader asks one place: the texts, the events, the description, the
// pictures, the mask and the property block came in one by one.
#pragma once

#include <cstdint>
#include <vector>

// The eight texts of an object in file order.
enum FormText {
  FORMTEXT_NAME,
  FORMTEXT_CAPTION,
  FORMTEXT_SOURCE,
  FORMTEXT_PROPERTY1,
  FORMTEXT_PROPERTY2,
  FORMTEXT_PROPERTY3,
  FORMTEXT_PROPERTY4,
  FORMTEXT_PROPERTY5,
  FORMTEXT_COUNT
};

// The number of event slots of an object, each written in full from
// version 334 on.
constexpr int FORMFILE_EVENT_SLOTS = 20;

// Whether a file of that version stores the text.
bool formFileHasText(int version, int text);
// From version 334 every slot is stored with its code.
inline bool formFileHasEventCodes(int version) { return version >= 334; }
inline bool formFileHasDescription(int version) { return version >= 230; }
inline bool formFileHasPictures(int version) { return version >= 170; }
inline bool formFileHasMask(int version) { return version >= 326; }
inline bool formFileHasPropertyBlock(int version) { return version >= 337; }
// From 160 the root has a block like every object; before, a 2-byte value.
inline bool formFileHasRootBlock(int version) { return version >= 160; }

// The event codes of the (name, parameter) pairs of a file from version
// 210 to 333, in file order; 0 marks the pair that is read and dropped.
// Empty for versions that store events otherwise or not at all.
std::vector<int32_t> formFileOldEventCodes(int version);
