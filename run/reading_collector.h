#pragma once

#include "report/program_reading.h"

namespace brambler {

// Takes what the run knows of each program, as each file is done.
class ReadingCollector {
 public:
  virtual ~ReadingCollector() = default;
  // Whether each program's map is kept whole, as a page needs it.
  virtual bool KeepsWholeMaps() const = 0;
  virtual void TakeReading(ProgramReading reading) = 0;
};

}  // namespace brambler
