/*
 * Checks which command line argument is taken as the file to open, after relative names have been
 * made absolute.
 */
#include "vantrel_player/app/launch_path.h"

#include "support/test.h"

namespace vl::test {
namespace {

TEST(LaunchPath, IsTheFirstFileOnTheCommandLine)
{
    const TempFolder folder;
    // Relative names are resolved against the current directory, so it has to be the folder that
    // the expected paths name. Percent signs are decoded in file: addresses but not in plain
    // names.
    QDir::setCurrent(folder.path());
    const std::pair<QStringList, std::optional<QString>> cases[] = {
        {{"", "--flag", "https://example.org/a.mkv", "magnet:?xt=1"}, std::nullopt},
        {{"-x", "/films/a.mkv", "/films/b.mkv"}, "/films/a.mkv"},
        {{"film 100%.mkv"}, folder.path("film 100%.mkv")},
        {{"Alien: Romulus.mkv"}, folder.write("Alien: Romulus.mkv", "")},
        {{"file:///films/%E7%94%B5%20%231.mkv"}, "/films/电 #1.mkv"},
        {{"file://localhost/films/a.mkv"}, "/films/a.mkv"},
        {{R"(D:\a.mkv)"}, R"(D:\a.mkv)"},
    };
    for (const auto& [arguments, path] : cases)
        EXPECT_EQ(launchPathFromArgs(withAbsolutePaths(arguments)), path);
}

}  // namespace
}  // namespace vl::test
