#pragma once

#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "testing/outside_parts.h"

// Tests that need the print spooler skip without one, except on CI.
#define REQUIRE_TEST_SPOOLER(spooler)                                        \
  do {                                                                       \
    if (!(spooler).Running()) {                                              \
      if (::brambler::OnCi()) FAIL() << (spooler).Why();                     \
      GTEST_SKIP() << "no print spooler for this test: " << (spooler).Why(); \
    }                                                                        \
  } while (false)

namespace brambler::testing {

// A print spooler of the tests' own: the machine's scheduler run in the
// foreground on a private configuration in a temporary folder, listening on
// a socket there, with queues that print into that folder. The machine's own
// spooler and its configuration are never touched.
class TestSpooler {
 public:
  static constexpr std::chrono::seconds kStartLimit{15};
  static constexpr std::chrono::seconds kJobLimit{30};

  // extra: lines added to the scheduler's configuration.
  explicit TestSpooler(const std::string& extra = "") {
    std::string pattern = (std::filesystem::temp_directory_path() / "spooler-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      why_ = "no temporary folder";
      return;
    }
    dir_ = pattern;
    // The scheduler's filters run as its own user and must reach the folder.
    ::chmod(dir_.c_str(), 0755);
    for (const char* sub : {"root", "spool", "spool/tmp", "cache", "state", "log", "out"}) {
      std::filesystem::create_directories(dir_ / sub);
    }
    ::chmod((dir_ / "out").c_str(), 0777);
    Start(extra);
  }

  ~TestSpooler() {
    Stop();
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  TestSpooler(const TestSpooler&) = delete;
  TestSpooler& operator=(const TestSpooler&) = delete;

  bool Running() const { return pid_ > 0; }
  const std::string& Why() const { return why_; }
  // The value of CUPS_SERVER that reaches this spooler.
  std::string Server() const { return (dir_ / "cups.sock").string(); }
  std::filesystem::path Folder() const { return dir_; }

  // A queue that passes every byte of a text job to its file unchanged.
  std::filesystem::path AddRawQueue(const std::string& name) {
    const std::filesystem::path ppd = dir_ / "raw.ppd";
    std::ofstream(ppd) << kRawPpd;
    return AddQueue(name, "-P " + ppd.string(), ".out");
  }

  // A queue that prints through the spooler's text filter into a PDF file.
  std::filesystem::path AddPdfQueue(const std::string& name) {
    return AddQueue(name, "-P /usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd", ".pdf");
  }

  // Runs a spooler tool (lpadmin, cupsdisable, cupsreject, lpstat) on this
  // spooler; true when it succeeded.
  bool Admin(const std::string& arguments) const {
    return Shell(arguments + " >/dev/null 2>&1") == 0;
  }

  // What a spooler tool prints about this spooler.
  std::string Query(const std::string& command) const {
    return Output(Environment() + command + " 2>&1");
  }

  // Waits until no job of the queue is pending or printing.
  bool WaitForQueue(const std::string& queue) const {
    const auto end = std::chrono::steady_clock::now() + kJobLimit;
    while (std::chrono::steady_clock::now() < end) {
      if (Query("lpstat -o " + queue).empty()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

  // The lines of the scheduler's log that tell how jobs ended.
  std::string JobEnds() const {
    std::ifstream in(dir_ / "log" / "error_log");
    std::string line, ends;
    while (std::getline(in, line)) {
      if (line.find("Job completed") != std::string::npos ||
          line.find("anceled by") != std::string::npos ||
          line.find("Job stopped") != std::string::npos ||
          line.find("aborted") != std::string::npos) {
        const std::size_t job = line.find("[Job");
        if (job != std::string::npos) ends += line.substr(job) + "\n";
      }
    }
    return ends;
  }

  // One line for each job that ended: queue, job number, "total" and the
  // sheets it came to when the driver counts them, title.
  std::string PageLog() const {
    std::ifstream in(dir_ / "log" / "page_log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // The number of pages of a PDF, or -1.
  static int PageCount(const std::filesystem::path& pdf) {
    std::istringstream info(Output("pdfinfo " + pdf.string() + " 2>/dev/null"));
    std::string line;
    while (std::getline(info, line)) {
      if (line.starts_with("Pages:")) return std::atoi(line.c_str() + 6);
    }
    return -1;
  }

  // Holds the scheduler still, as a spooler that stops answering, and lets
  // it go on.
  void Freeze() const { ::kill(pid_, SIGSTOP); }
  void Thaw() const { ::kill(pid_, SIGCONT); }

  // Ends the scheduler, as a machine whose spooler goes away.
  void Stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGCONT);
    ::kill(pid_, SIGTERM);
    int status = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() >= end) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    pid_ = -1;
  }

 private:
  static constexpr const char* kRawPpd =
      "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
      "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n*PCFileName: \"RAW.PPD\"\n"
      "*Manufacturer: \"Test\"\n*Product: \"(Test)\"\n*ModelName: \"Byte Copy\"\n"
      "*ShortNickName: \"Byte Copy\"\n*NickName: \"Byte Copy\"\n*PSVersion: \"(3010.000) 0\"\n"
      "*LanguageLevel: \"3\"\n*ColorDevice: False\n*DefaultColorSpace: Gray\n"
      "*FileSystem: False\n*Throughput: \"1\"\n*LandscapeOrientation: Plus90\n"
      "*TTRasterizer: Type42\n"
      // The one filter copies an uncompressed job through unchanged.
      "*cupsFilter: \"text/plain 0 gziptoany\"\n"
      "*OpenUI *PageSize: PickOne\n*DefaultPageSize: Letter\n*PageSize Letter: \"\"\n"
      "*CloseUI: *PageSize\n*DefaultImageableArea: Letter\n"
      "*ImageableArea Letter: \"0 0 612 792\"\n*DefaultPaperDimension: Letter\n"
      "*PaperDimension Letter: \"612 792\"\n";

  static std::string Tool(const char* name) {
    for (const char* folder : {"/usr/sbin/", "/usr/bin/", "/sbin/", "/bin/"}) {
      const std::string path = std::string(folder) + name;
      if (::access(path.c_str(), X_OK) == 0) return path;
    }
    return {};
  }

  std::string Environment() const {
    return "CUPS_SERVER='" + Server() + "' PATH=/usr/sbin:/usr/bin:/sbin:/bin ";
  }

  int Shell(const std::string& command) const {
    return std::system((Environment() + command).c_str());
  }

  static std::string Output(const std::string& command) {
    std::string text;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
      char buffer[4096];
      for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        text.append(buffer, n);
      }
      ::pclose(pipe);
    }
    return text;
  }

  std::filesystem::path AddQueue(const std::string& name, const std::string& driver,
                                 const char* extension) {
    const std::filesystem::path out = dir_ / "out" / (name + extension);
    if (!Admin("lpadmin -p " + name + " " + driver + " -v file://" + out.string() + " -E")) {
      why_ = "lpadmin could not add the queue " + name;
      return {};
    }
    return out;
  }

  void Start(const std::string& extra) {
    const std::string cupsd = Tool("cupsd");
    if (cupsd.empty() || Tool("lpadmin").empty()) {
      why_ = "cupsd or lpadmin is not installed";
      return;
    }
    const std::filesystem::path conf = dir_ / "root" / "cupsd.conf";
    const std::filesystem::path files = dir_ / "root" / "cups-files.conf";
    // No User line: the scheduler refuses "User root", and its default user
    // runs the filters.
    std::ofstream(conf) << "Listen " << Server() << "\n"
                        << "LogLevel info\nMaxLogSize 0\nBrowsing No\nWebInterface No\n"
                        << "DefaultAuthType None\nMaxJobs 0\nPreserveJobHistory Yes\n"
                        << "PageLogFormat %p %j %P %C %{job-name} cpi=%{cpi} lpi=%{lpi}\n"
                        << "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                        << "</Policy>\n"
                        << extra;
    std::ofstream(files) << "ServerRoot " << (dir_ / "root").string() << "\n"
                         << "RequestRoot " << (dir_ / "spool").string() << "\n"
                         << "TempDir " << (dir_ / "spool" / "tmp").string() << "\n"
                         << "CacheDir " << (dir_ / "cache").string() << "\n"
                         << "StateDir " << (dir_ / "state").string() << "\n"
                         << "ErrorLog " << (dir_ / "log" / "error_log").string() << "\n"
                         << "AccessLog " << (dir_ / "log" / "access_log").string() << "\n"
                         << "PageLog " << (dir_ / "log" / "page_log").string() << "\n"
                         << "Printcap " << (dir_ / "state" / "printcap").string() << "\n"
                         << "FileDevice Yes\n";
    const pid_t child = ::fork();
    if (child == 0) {
      const std::string log = (dir_ / "log" / "cupsd.out").string();
      std::freopen(log.c_str(), "w", stdout);
      std::freopen(log.c_str(), "a", stderr);
      std::freopen("/dev/null", "r", stdin);
      ::execl(cupsd.c_str(), cupsd.c_str(), "-f", "-c", conf.c_str(), "-s", files.c_str(),
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    if (child < 0) {
      why_ = "fork failed";
      return;
    }
    pid_ = child;
    const auto end = std::chrono::steady_clock::now() + kStartLimit;
    while (std::chrono::steady_clock::now() < end) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        why_ = "cupsd ended at its start: " + Output("tail -3 " + (dir_ / "log" / "*").string());
        return;
      }
      if (Answers()) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    Stop();
    why_ = "cupsd did not answer within its time";
  }

  bool Answers() const {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = Server();
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    const bool connected =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
  }

  std::filesystem::path dir_;
  pid_t pid_ = -1;
  std::string why_;
};

}  // namespace brambler::testing
