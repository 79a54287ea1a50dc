// Runs the built submit_form_driver on JSON lines and compares its output
// with lines written out by hand.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// output holds everything the driver wrote to standard output. status is its exit code, or -1 when
// it could not be started or did not exit normally.
struct run_result {
    std::string output;
    int status;
};

// Writes the input to a file and runs the driver through the shell with that file on standard
// input. It reads the driver's output to the end, then waits for it to finish. SUBMIT_FORM_DRIVER
// is a macro holding the driver's path.
run_result run_driver(const std::string& input) {
    // Tests may run in parallel processes: one input file each.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test name and the process id keep this file apart from those of other tests.
    const std::string path =
        ::testing::TempDir() + "driver_input_" + test->name() + "_" + std::to_string(getpid()) + ".jsonl";
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // driver reads it; binary mode keeps line feeds as written.
    std::ofstream(path, std::ios::binary) << input;
    const std::string command = std::string("'") + SUBMIT_FORM_DRIVER + "' < '" + path + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return {"", -1};
    }
    std::string output;
    char buffer[4096];
    std::size_t n = 0;
    // Reads until end of file, so output holds every line the driver printed.
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        output.append(buffer, n);
    }
    // pclose waits for the driver and returns a wait status, decoded below with WIFEXITED and
    // WEXITSTATUS.
    const int status = pclose(pipe);
    // The input file is removed once the driver has ended, whatever its result.
    std::remove(path.c_str());
    return {output, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

// Each input line yields one JSON array of effects on its own output line. The second line fails
// four checks and gets four messages in order, class size first. The empty verbal score reads as 0
// and is reported out of range, like the math score of 199. Both arrays end by making
// print_all_menu available.
TEST(SubmitFormDriver, FailedChecksOneLineEach) {
    const auto result = run_driver(
        R"({"Text1":"12","Text2":"","Text21":"","Text4":"700","Text5":"700","Text6":"","Text7":"","Text8":"","Text12":"","Check2":0,"Check1":0})"
        "\n"
        R"({"Text1":"5","Text2":"","Text21":"4.5","Text4":"199","Text5":"","Text6":"","Text7":"","Text8":"","Text12":"","Check2":1,"Check1":1})"
        "\n");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(
        result.output,
        R"([{"effect":"message","prompt":"You omitted your class size, please fill it in and then click on the submit button.\r","title":"You omitted your class size","style":0},{"effect":"make_available","item":"print_all_menu"}])"
        "\n"
        R"([{"effect":"message","prompt":"You omitted your class size, please fill it in and then click on the submit button.\r","title":"You omitted your class size","style":0},)"
        R"({"effect":"message","prompt":"The maximum value for GPA is 4.33.  Please recompute your GPA using an unweighted average. Use the scale A = 4.0, B = 3.0, etc.\r","title":"Your GPA is over the maximum","style":0},)"
        R"({"effect":"message","prompt":"Your math SAT score must be between 200 and 800.  Please reenter\r","title":"Your math SAT score is out of range","style":0},)"
        R"({"effect":"message","prompt":"Your verbal SAT score must be between 200 and 800.  Please reenter\r","title":"Your verbal SAT score is out of range","style":0},)"
        R"({"effect":"make_available","item":"print_all_menu"}])"
        "\n");
}

// With all checks passed, the output sets the computed fields and fills in the omitted rank as 5
// with a notice. It then stores the band lists and sets Text13 to the all-schools list; only
// fragments of that list are compared.
TEST(SubmitFormDriver, PassingPressWithTheNotice) {
    // GPA 3.85 without a rank, 700 and 700: index 213 for every college.
    const auto result = run_driver(
        R"({"Text1":"","Text2":"","Text21":"3.85","Text4":"700","Text5":"700","Text6":"","Text7":"","Text8":"","Text12":"","Check2":0,"Check1":0})"
        "\n");
    EXPECT_EQ(result.status, 0);
    const std::string& out = result.output;
    // Band lists keep table order, not order of percentage: Berkeley at 81 comes before Davidson
    // at 83.
    const std::string start =
        R"([{"effect":"set_text","control":"Text3","text":"73"},{"effect":"set_text","control":"Text9","text":"213"},)"
        R"({"effect":"set_text","control":"Text12","text":"5"},)"
        R"({"effect":"message","prompt":"You omitted your extracurricular rank.  The program will assume an extracurricular rank of 5, which is average.\r","title":"You omitted your extracurricular rank","style":0},)"
        R"({"effect":"store_lists","primary":" 43%  Duke University\r\n 50%  Middlebury College\r\n",)"
        R"("safety":" 81%  Berkeley\r\n 78%  Bowdoin College\r\n 71%  Cornell University\r\n 83%  Davidson College\r\n)"
        R"( 67%  Georgetown University\r\n 67%  Haverford College\r\n 81%  Johns Hopkins University\r\n)"
        R"( 62%  Northwestern University\r\n 78%  Washington & Lee Univ\r\n 83%  Wellesley College\r\n",)";
    EXPECT_EQ(out.substr(0, start.size()), start);
    EXPECT_NE(
        out.find(
            R"({"effect":"make_available","item":"print_primary_menu"},{"effect":"set_text","control":"Text13","text":" 99%  American University\r\n 28%  Amherst College\r\n)"),
        std::string::npos);
    // Princeton's 231 less 213 gives d = 18, in the row from 17 to 18: 4% with two leading blanks.
    EXPECT_NE(out.find(R"(\r\n  4%  Princeton University\r\n)"), std::string::npos);
    const std::string end = R"(  10%  MIT\r\n)";
    // MIT's 224 less 213 gives d = 11 and 10%, still a probability of at least one tenth, so one
    // blank, not two.
    EXPECT_EQ(out.find(end), std::string::npos) << "MIT at d = 11 has one leading blank";
    EXPECT_NE(out.find(R"(\r\n 10%  MIT\r\n)"), std::string::npos);
    // Yale, the last row at 225, gives d = 12 and 9% with two blanks; show_category and
    // print_all_menu follow the list.
    const std::string tail =
        R"(  9%  Yale University\r\n"},{"effect":"show_category"},{"effect":"make_available","item":"print_all_menu"}])"
        "\n";
    // Keeps substr from running past the start of an output shorter than the tail.
    ASSERT_GE(out.size(), tail.size());
    EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
}

// A line that is not JSON gets null and the run moves on to the next line, but the exit status
// becomes 1. The second line leaves out Text2 and fails the class-size check.
TEST(SubmitFormDriver, BadLinesAreReportedAndDoNotStopTheRun) {
    const auto result = run_driver(
        "not json\n"
        R"({"Text4":"800","Text5":"800","Text12":"5","Text1":"1"})"
        "\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output.substr(0, 5), "null\n");
    EXPECT_NE(result.output.find("You omitted your class size"), std::string::npos);
}

}  // namespace
