/*
 * Gathers a line for each problem in one string and hands the sink that string in a single write,
 * an empty one where there are no problems.
 */
#include "report/check_list.h"

#include <string>

namespace brambler {

void WriteCheckList(const ProgramReading& reading, DocumentSink& sink) {
  std::string out;
  for (const Problem& problem : reading.problems) {
    out += reading.name;
    out += ':' + std::to_string(problem.place.line) + ':' + std::to_string(problem.place.column) +
           ": " + problem.message + '\n';
  }
  sink.Write(out);
}

}  // namespace brambler
