// Texts from the system decoded where they enter, the program's private
// temporary folder, and what the program may write.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "helpers.h"
#include "platform/runtime/files.h"
#include "platform/runtime/process.h"
#include "platform/runtime/system_text.h"

using namespace vbrt;

namespace {

// The bytes a rejected sequence is replaced with. The cases below show one replacement per
// rejected byte of a malformed sequence, such as three for the three-byte surrogate.
const std::string kFFFD = "\xEF\xBF\xBD";

TEST(SystemText, InvalidBytesBecomeReplacementCharacters) {
    struct Case {
        std::string in, encoding, out;
    };
    const Case cases[] = {
        {"Mu\xC3\xB1oz", "UTF-8", "Mu\xC3\xB1oz"},
        {"Mu\xF1oz", "UTF-8", "Mu" + kFFFD + "oz"},
        {"Mu\xF1oz", "ANSI_X3.4-1968", "Mu" + kFFFD + "oz"},  // the C locale: read as UTF-8
        {"\xC0\xAF", "UTF-8", kFFFD + kFFFD},                   // an overlong "/"
        {"\xED\xA0\x80", "UTF-8", kFFFD + kFFFD + kFFFD},       // a surrogate
        {"\xE2\x82", "UTF-8", kFFFD + kFFFD},                   // cut at the end
        {"\xF0\x9F\x98\x80 ok", "utf8", "\xF0\x9F\x98\x80 ok"},
        {"Mu\xF1oz", "ISO-8859-1", "Mu\xC3\xB1oz"},
        {"\x80", "CP1252", "\xE2\x82\xAC"},
        {"a\x81z", "CP1252", "a" + kFFFD + "z"},  // undefined in the code page
        {"", "UTF-8", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(fromSystemText(c.in, c.encoding), c.out) << c.encoding << " " << c.in;
}

TEST(SystemText, TheCommandLineIsDecodedOnceWhenMainGivesIt) {
    const std::string before = commandLine();
    ::setenv("LC_ALL", "C.UTF-8", 1);
    const char* argv[] = {"rive-ro-zudov", "@Usuario=Mu\xF1oz;", "@Caja=1;"};
    // LC_ALL names a UTF-8 locale, so decoding the argv overload turns the stray byte into one
    // replacement. The text overload keeps its bytes, and the line from before is put back at the
    // end.
    setCommandLine(3, argv);
    EXPECT_EQ(commandLine(), "@Usuario=Mu" + kFFFD + "oz; @Caja=1;");
    // A text the program gives is kept as given.
    setCommandLine("@Usuario=Mu\xC3\xB1oz;");
    EXPECT_EQ(commandLine(), "@Usuario=Mu\xC3\xB1oz;");
    ::unsetenv("LC_ALL");
    setCommandLine(before);
}

TEST(SystemText, EnvironmentTextsAreDecodedAndPathsKeptAsBytes) {
    ::setenv("LC_ALL", "C.UTF-8", 1);
    ::setenv("RIVE_TEST_TEXT", "Mu\xF1oz", 1);
    // environText decodes the variable like any system text, while environVar returns its bytes
    // untouched, keeping paths as they came.
    EXPECT_EQ(environText("RIVE_TEST_TEXT"), "Mu" + kFFFD + "oz");
    EXPECT_EQ(environVar("RIVE_TEST_TEXT"), "Mu\xF1oz");
    ::unsetenv("RIVE_TEST_TEXT");
    ::unsetenv("LC_ALL");
}

TEST(PrivateFiles, WithoutTmpdirTheTemporaryFolderIsTheDataFoldersOwnAndPrivate) {
    TempFolder data;
    // Saves both variables by hand, keeping unset apart from empty, to restore them at the end.
    const char* tmp = std::getenv("TMPDIR");
    const std::string oldTmp = tmp ? tmp : "";
    const char* dataEnv = std::getenv("RIVE_DATA_DIR");
    const std::string oldData = dataEnv ? dataEnv : "";
    ::unsetenv("TMPDIR");
    ::setenv("RIVE_DATA_DIR", data.path().c_str(), 1);
    // Without TMPDIR, the temporary folder is tmp inside the data folder, created with mode 0700.
    EXPECT_EQ(tempDir(), data / "tmp");
    struct stat st {};
    ASSERT_EQ(::stat((data / "tmp").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // A folder left open by other means is closed again.
    ::chmod((data / "tmp").c_str(), 0755);
    // Calling tempDir again sets the mode back to 0700.
    tempDir();
    ASSERT_EQ(::stat((data / "tmp").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ::setenv("TMPDIR", (data / "own").c_str(), 1);
    // A set TMPDIR takes precedence over the data folder.
    EXPECT_EQ(tempDir(), data / "own");
    if (tmp) ::setenv("TMPDIR", oldTmp.c_str(), 1);
    else ::unsetenv("TMPDIR");
    if (dataEnv) ::setenv("RIVE_DATA_DIR", oldData.c_str(), 1);
    else ::unsetenv("RIVE_DATA_DIR");
}

// canWrite goes by the mode bits, so 0444 or 0555 reads as not writable even when the tests run as
// root. A missing file gives false.
TEST(PrivateFiles, AFileOrFolderMarkedReadOnlyIsNotWritableEvenForTheSuperuser) {
    TempFolder dir;
    const std::string file = dir.write("a.sqlite", "x");
    EXPECT_TRUE(canWrite(file));
    EXPECT_TRUE(canWrite(dir.path()));
    ::chmod(file.c_str(), 0444);
    EXPECT_FALSE(canWrite(file));
    ::chmod(dir.path().c_str(), 0555);
    EXPECT_FALSE(canWrite(dir.path()));
    ::chmod(dir.path().c_str(), 0755);
    EXPECT_FALSE(canWrite(dir / "missing"));
}

}  // namespace
