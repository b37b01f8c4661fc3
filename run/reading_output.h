#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "report/document_sink.h"
#include "report/html_page.h"
#include "report/json_data.h"
#include "report/print_target.h"
#include "report/tags_file.h"
#include "run/reading_collector.h"
#include "run/run_description.h"

namespace brambler {

// A document written to a destination channel, byte for byte.
class TargetSink : public DocumentSink {
 public:
  explicit TargetSink(PrintTarget& target) : target_(target) {}
  void Write(std::string_view bytes) override {
    if (!bytes.empty()) target_.WriteChars(bytes);
  }

 private:
  PrintTarget& target_;
};

// Text written to a stream such as standard error; a refused write is kept
// for the run to tell.
class StreamSink : public DocumentSink {
 public:
  explicit StreamSink(std::FILE* stream) : stream_(stream) {}
  void Write(std::string_view bytes) override;
  // False when the stream refused what was written.
  bool Flush();

 private:
  std::FILE* stream_;
  bool refused_ = false;
};

// What the command line makes of each program's reading: its problems told
// on a stream when they are asked for, and the run's document, if it has
// one, written as the files are done.
class ReadingOutput : public ReadingCollector {
 public:
  // problems hears each problem when the run checks; document receives the
  // run's document when its format is one.
  ReadingOutput(const RunDescription& run, DocumentSink* problems, DocumentSink* document);
  ~ReadingOutput() override;

  bool KeepsWholeMaps() const override;
  void TakeReading(ProgramReading reading) override;
  // The document's end, after the last file.
  void Finish();
  bool FoundProblems() const { return found_problems_; }

 private:
  const RunDescription& run_;
  DocumentSink* problems_;
  DocumentSink* document_;
  std::unique_ptr<HtmlPage> html_;
  std::unique_ptr<JsonData> json_;
  std::unique_ptr<TagsFile> tags_;
  bool found_problems_ = false;
};

// How a tags file names an input: a path from the tags file's folder, as
// editors look for it.
std::string NameFromTagsFolder(std::string_view input, std::string_view tags_file);

}  // namespace brambler
