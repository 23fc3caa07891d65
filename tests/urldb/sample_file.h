// Files with one entry of each sort, to show what a failing file does to its neighbours.
#pragma once

#include "test_database.h"

namespace qel::test {

// The number is the category of the black entries and the keyword, and the weight tells the sort:
// sample 7 has n7.key with 7:1, n7.mask with 7:2 and the keyword n7 with 7:3.
class SampleFile {
 public:
  explicit SampleFile(uint8_t number) : number_(number), name_('n' + std::to_string(number)) {}

  std::string bytes() const {
    return UfdbWriter()
        .blackUrl(name_ + ".key", {{number_, 1}})
        .blackMask(name_ + ".mask", {{number_, 2}})
        .keyword(name_, {{number_, 3}})
        .whiteUrl(name_ + ".whitekey")
        .whiteMask(name_ + ".whitemask")
        .bytes();
  }

  // Must keep the order in which foundIn() asks, with the keyword last. A "white" line carries no
  // name, so a lost white entry shows only as one line fewer.
  Lines entries() const {
    return {hitLine(name_ + ".key", number_, 1), hitLine(name_ + ".mask", number_, 2), "white",
            "white", "0 " + hitLine(name_, number_, 3)};
  }

  Lines foundIn(const TestDatabase& database) const {
    Lines found;
    const auto add = [&](const Lines& more) {
      found.insert(found.end(), more.begin(), more.end());
    };
    for (const char* sort : {".key", ".mask", ".whitekey", ".whitemask"}) {
      add(database.check(name_ + sort));
    }
    add(database.match(name_));
    return found;
  }

 private:
  uint8_t number_;
  std::string name_;
};

}  // namespace qel::test
