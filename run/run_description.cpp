/*
 * Turns the menu's number and the output name into the three switches of a report choice.
 */
#include "run/run_description.h"

namespace brambler {

ReportChoice ReportChoice::FromAnswer(float answer, std::string_view output_name) {
  ReportChoice choice;
  choice.lists = answer > 1;
  choice.cross_references = answer != 2;
  choice.echoes = !(output_name.substr(0, 5) == "SCRN:" && answer == 3);
  return choice;
}

}  // namespace brambler
