#pragma once

#include "report/program_reading.h"

namespace brambler {

// Takes what the run knows of each program, as each file is done.
class ReadingCollector {
 public:
  virtual ~ReadingCollector() = default;
  // Whether the programs' texts are to be kept with their maps.
  virtual bool KeepsTexts() const = 0;
  virtual void TakeReading(ProgramReading reading) = 0;
};

}  // namespace brambler
