/*
 * Gathers the named files and folders into one flat list of jobs, runs the jobs on several threads
 * and then reports them in list order. The walk ends before the first job starts, and its
 * functions share a Walk that collects jobs and counts failures. Workers draw indexes from an
 * atomic counter and fill only the result slot of that index, so the results need no lock.
 * Messages and survey lines wait in the results until the threads are joined, which keeps their
 * order independent of the number of threads.
 */
#include "convert/shelf.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <thread>

#include "convert/written_file.h"

namespace vokri::convert {

namespace {

// Takes the place of the shared output for the workers: whatever reaches it is dropped and counts
// as written.
class NullSink : public ByteSink {
 public:
  bool write(const char*, size_t) override { return true; }
};

// What the walk functions share. `failures` counts arguments and entries that could not become
// jobs; they have no FileResult, so the summary and the exit code add them separately.
struct Walk {
  const ConvertOptions& options;
  std::ostream& err;
  std::optional<struct stat> out_folder;
  std::vector<FileJob> jobs;
  int failures = 0;
};

// Empty without --out-dir, as in a survey, so the job names no file to write.
std::string output_path(const Walk& w, const std::string& relative) {
  return w.options.out_dir ? *w.options.out_dir + "/" + relative : std::string();
}

std::string real_path(const std::string& path) {
  char resolved[PATH_MAX];
  return ::realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

// Declared ahead because walk_entry and walk_folder call each other.
void walk_folder(Walk& w, const std::string& root, const std::string& folder,
                 const std::string& relative);

// A link is followed only to a file inside the folder walked.
void walk_link(Walk& w, const std::string& root, const std::string& path,
               const std::string& relative) {
  struct stat target {};
  std::string real = real_path(path);
  // stat follows the link, so the type tested is the target's. The slash after the root keeps
  // /a/bc from passing as inside /a/b.
  if (::stat(path.c_str(), &target) == 0 && S_ISREG(target.st_mode) &&
      real.starts_with(root + "/")) {
    // The job keeps the link's own path, so the output is named after the link and not after its
    // target.
    w.jobs.push_back({path, path, output_path(w, relative)});
  } else {
    w.err << "vokri-conv: " << path << ": a link out of the folder or to a folder, not followed\n";
  }
}

void walk_entry(Walk& w, const std::string& root, const std::string& path,
                const std::string& relative) {
  struct stat st {};
  // lstat shows a link as a link; with stat a linked folder would look like a real one and could
  // lead the walk round in a circle.
  if (::lstat(path.c_str(), &st) != 0) {
    w.err << "vokri-conv: " << path << ": " << std::strerror(errno) << "\n";
    ++w.failures;
  } else if (S_ISDIR(st.st_mode)) {
    // With the output folder inside the walked one, as in `--out-dir texts/out texts`, earlier
    // results would be read as input. Device and inode identify it however its path is spelled.
    bool is_output =
        w.out_folder && st.st_dev == w.out_folder->st_dev && st.st_ino == w.out_folder->st_ino;
    if (!is_output) walk_folder(w, root, path, relative);
  } else if (S_ISREG(st.st_mode)) {
    w.jobs.push_back({path, path, output_path(w, relative)});
  } else if (S_ISLNK(st.st_mode)) {
    walk_link(w, root, path, relative);
  } else {
    w.err << "vokri-conv: " << path << ": not a regular file, passed over\n";
  }
}

void walk_folder(Walk& w, const std::string& root, const std::string& folder,
                 const std::string& relative) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) {
    w.err << "vokri-conv: " << folder << ": " << std::strerror(errno) << "\n";
    ++w.failures;
    return;
  }
  // The names are read in full and the folder closed before descending, so deep trees don't hold a
  // descriptor per level. Sorting follows because readdir promises no order.
  std::vector<std::string> names;
  while (const dirent* e = ::readdir(dir)) {
    std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  std::string prefix = folder.ends_with("/") ? folder : folder + "/";
  // `relative` is the path below the walked folder: "a.txt" at the top, "sub/a.txt" one level
  // down.
  for (const std::string& name : names)
    walk_entry(w, root, prefix + name, relative.empty() ? name : relative + "/" + name);
}

// Trailing slashes don't count: "texts/a.txt/" gives "a.txt".
std::string base_name(const std::string& path) {
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  size_t slash = p.rfind('/');
  return slash == std::string::npos ? p : p.substr(slash + 1);
}

void walk_argument(Walk& w, const std::string& arg) {
  if (arg == "-") {
    if (w.options.out_dir) {
      w.err << "vokri-conv: standard input has no name to write under in --out-dir\n";
      ++w.failures;
    } else {
      w.jobs.push_back({"-", "(standard input)", ""});
    }
    return;
  }
  struct stat st {};
  // stat follows links, so a link to a folder is walked when named as an argument, though not when
  // met inside a folder.
  if (::stat(arg.c_str(), &st) != 0) {
    w.err << "vokri-conv: " << arg << ": " << std::strerror(errno) << "\n";
    ++w.failures;
  } else if (S_ISDIR(st.st_mode)) {
    // The root is resolved because walk_link compares it with resolved targets; messages keep the
    // path as given.
    walk_folder(w, real_path(arg), arg, "");
  } else {
    w.jobs.push_back({arg, arg, output_path(w, base_name(arg))});
  }
}

std::vector<FileResult> run_all(const RunContext& c, const std::vector<FileJob>& jobs) {
  // Sized before the threads start, so no slot moves while workers write to theirs.
  std::vector<FileResult> results(jobs.size());
  std::atomic<size_t> next{0};
  auto work = [&] {
    // An Output has no locking, so each worker has its own.
    NullSink none;
    Output out(none);
    // The atomic increment hands each index to one worker; a worker stops when it draws one past
    // the end.
    for (size_t i; (i = next++) < jobs.size();) results[i] = run_file(c, jobs[i], out);
  };
  unsigned threads =
      c.options.jobs ? c.options.jobs : std::max(1u, std::thread::hardware_concurrency());
  // No more threads than jobs: 5 jobs with --jobs 8 use 5, the calling thread and 4 in the pool.
  // With no jobs the pool stays empty and work() returns at once.
  threads = static_cast<unsigned>(std::min<size_t>(threads, jobs.size()));
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  return results;
}

std::string count_of(size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string summary(const std::vector<FileResult>& results, int walk_failures) {
  // One count for each Outcome value, indexed by it; a fifth value would need a larger array.
  size_t counts[4] = {};
  std::map<int, size_t> outside;
  for (const FileResult& r : results) {
    ++counts[static_cast<int>(r.outcome)];
    if (r.outcome == Outcome::NOT_DOS) ++outside[static_cast<int>(r.form)];
  }
  size_t failed = counts[static_cast<int>(Outcome::FAILED)] + static_cast<size_t>(walk_failures);
  // Walk failures count as files too: 5 results and 1 failure start the line with "6 files".
  std::string line =
      count_of(results.size() + static_cast<size_t>(walk_failures), "file", "files") + ": " +
      std::to_string(counts[static_cast<int>(Outcome::CONVERTED)]) + " converted";
  if (size_t d = counts[static_cast<int>(Outcome::DOUBTFUL)])
    line += ", " + std::to_string(d) + " doubtful";
  if (size_t n = counts[static_cast<int>(Outcome::NOT_DOS)]) {
    line += ", " + count_of(n, "not a DOS text", "not DOS texts") + " (";
    bool first = true;
    for (const auto& [form, count] : outside) {
      // The number is left out when one form covers them all; 2 of one form and 1 of another show
      // both numbers.
      line += (first ? "" : ", ") + (n == count ? "" : std::to_string(count) + " ") +
              form_word({static_cast<TextForm>(form), MODE_TEXT, 0});
      first = false;
    }
    line += ")";
  }
  if (failed) line += ", " + std::to_string(failed) + " failed";
  return line + "\n";
}

}  // namespace

int run_shelf(const RunContext& c, ByteSink& out, std::ostream& err) {
  Walk w{c.options, err, std::nullopt, {}, 0};
  if (c.options.out_dir) {
    const std::string& dir = *c.options.out_dir;
    struct stat st {};
    // `made` holds the errno of the first step that failed, or 0, and each later step runs only
    // while it is 0.
    int made = make_folders(dir + "/") ? 0 : errno;
    if (made == 0 && ::stat(dir.c_str(), &st) != 0) made = errno;
    if (made == 0 && !S_ISDIR(st.st_mode)) made = ENOTDIR;
    if (made != 0) {
      err << "vokri-conv: " << dir << ": " << std::strerror(made) << "\n";
      return 1;
    }
    // Must be set before the walk, which compares folders with it.
    w.out_folder = st;
    new_file_mode();
  }
  for (const std::string& arg : c.options.files) walk_argument(w, arg);
  std::vector<FileResult> results = run_all(c, w.jobs);
  Output lines(out);
  bool clean = w.failures == 0;
  for (const FileResult& r : results) {
    err << r.messages;
    lines.append(r.survey.data(), r.survey.size());
    // A survey fails only on files that could not be handled, since a doubtful or foreign form is
    // a finding there; with --out-dir anything but CONVERTED makes the exit code 1.
    clean &= c.options.survey ? r.outcome != Outcome::FAILED : r.outcome == Outcome::CONVERTED;
  }
  if (!lines.flush()) {
    err << "vokri-conv: standard output: can't write\n";
    return 1;
  }
  if (c.options.out_dir) err << summary(results, w.failures);
  return clean ? 0 : 1;
}

}  // namespace vokri::convert
