// Time from process start to the editor's main window shown with a project open, beside the
// time of a minimal Qt Widgets program that shows one empty main window, both on the
// offscreen platform. Prints the medians of several alternating runs and their ratio.
#include "model/page_store.h"
#include "model/project_file.h"
#include "platform/data_dir.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char **environ;

namespace {

namespace fs = std::filesystem;
constexpr int kRuns = 7;

double runSeconds(const std::vector<std::string> &command)
{
    std::vector<char *> argv;
    for (const std::string &s : command) {
        argv.push_back(const_cast<char *>(s.c_str()));
    }
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", argv[0]);
        std::exit(1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", argv[0]);
        std::exit(1);
    }
    return std::chrono::duration<double>(end - start).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The bundled example when the build has it, else a new project of one page.
fs::path projectToOpen(const fs::path &scratch)
{
    const fs::path example = atelion::dataDir() / "Examples" / "茶叶整形机.QV3";
    if (fs::exists(example)) {
        return example;
    }
    std::printf("(example project not built; opening a new one-page project)\n");
    atelion::PageStore store;
    atelion::newProject(store, "1234");
    const fs::path file = scratch / "startup.QV3";
    atelion::saveProject(store, file, {});
    return file;
}

} // namespace

int main()
{
    const fs::path scratch = fs::temp_directory_path() / ("atelion-startup-" + std::to_string(getpid()));
    fs::create_directories(scratch / "config");
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("XDG_CONFIG_HOME", (scratch / "config").c_str(), 1);
    setenv("ATELION_QUIT_AFTER_START", "1", 1);
    setenv("ATELION_DATA_DIR", ATELION_BUILD_DATA_DIR, 0);
    const fs::path project = projectToOpen(scratch);

    std::vector<double> editor;
    std::vector<double> minimal;
    runSeconds({ATELION_EDITOR, project.string()}); // warm the file cache
    for (int i = 0; i < kRuns; ++i) {
        editor.push_back(runSeconds({ATELION_EDITOR, project.string()}));
        minimal.push_back(runSeconds({ATELION_MINIMAL_WINDOW}));
    }
    const double e = median(editor);
    const double m = median(minimal);
    std::printf("editor with project open: %.1f ms (median of %d)\n", e * 1000, kRuns);
    std::printf("minimal QMainWindow:      %.1f ms (median of %d)\n", m * 1000, kRuns);
    std::printf("ratio: %.2f (goal <= 2)\n", e / m);
    fs::remove_all(scratch);
    return 0;
}
