/*
 * Sends each program's reading to the problem list and to the document the format calls for, and
 * keeps failed stream writes as a flag. The constructor makes at most one document writer, and the
 * later steps test the pointers, so a run without a document passes through them. Readings come in
 * through TakeReading as each file is done; Finish must follow the last one, since it ends the
 * document.
 */
#include "run/reading_output.h"

#include <filesystem>

#include "report/check_list.h"

namespace brambler {

void StreamSink::Write(std::string_view bytes) {
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), stream_) != bytes.size()) {
    refused_ = true;
  }
}

bool StreamSink::Flush() {
  // An earlier write may have reached only the buffer, so its failure can first show here; once
  // set, refused_ stays set.
  if (std::fflush(stream_) != 0 || std::ferror(stream_)) refused_ = true;
  return !refused_;
}

ReadingOutput::ReadingOutput(const RunDescription& run, DocumentSink* problems,
                             DocumentSink* document)
    : run_(run), problems_(problems), document_(document) {
  if (document_ == nullptr || !run.writes_report) return;
  switch (run.format) {
    case OutputFormat::kHtml:
      html_ = std::make_unique<HtmlPage>(*document_, run.input_files);
      html_->Begin();
      break;
    case OutputFormat::kJson:
      json_ = std::make_unique<JsonData>(*document_);
      json_->Begin();
      break;
    case OutputFormat::kTags:
      tags_ = std::make_unique<TagsFile>(*document_);
      break;
    case OutputFormat::kDos:
    case OutputFormat::kText:
      break;
  }
}

ReadingOutput::~ReadingOutput() = default;

bool ReadingOutput::KeepsWholeMaps() const { return html_ != nullptr; }

void ReadingOutput::TakeReading(ProgramReading reading) {
  // Noted whether or not the run asks for the problem list.
  if (!reading.problems.empty()) found_problems_ = true;
  if (run_.check && problems_ != nullptr) WriteCheckList(reading, *problems_);
  if (html_) html_->AddFile(reading);
  if (json_) json_->AddFile(reading);
  // Standard input has no name an editor could open.
  if (tags_ && reading.name != "-") {
    tags_->AddFile(reading, NameFromTagsFolder(reading.name, run_.destination));
  }
}

void ReadingOutput::Finish() {
  if (html_) html_->End();
  if (json_) json_->End();
  if (tags_) tags_->End();
}

std::string NameFromTagsFolder(std::string_view input, std::string_view tags_file) {
  namespace fs = std::filesystem;
  const fs::path input_path(input);
  const fs::path folder = fs::path(tags_file).parent_path();
  if (tags_file == "-" || folder.empty() || input_path.is_absolute()) return std::string(input);
  std::error_code failed;
  const fs::path from = fs::absolute(folder, failed).lexically_normal();
  const fs::path to = fs::absolute(input_path, failed).lexically_normal();
  if (failed) return std::string(input);
  // For the tags file out/tags, src/a.bas becomes ../src/a.bas. The names alone are compared, and
  // the result is empty when no relative path exists, as between two drives.
  const fs::path relative = to.lexically_relative(from);
  return relative.empty() ? std::string(input) : relative.string();
}

}  // namespace brambler
