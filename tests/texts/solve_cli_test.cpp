// Runs the command-line solver as a user would and checks what it prints and its exit status.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// POSIX leaves this declaration to the program. It stands outside the unnamed namespace, where it
// would get internal linkage and no longer mean the C library's variable.
extern char** environ;

namespace {

// status is the exit code, 128 plus the signal number if the solver was killed, or -1 if it could
// not be started.
struct run_result {
    int status = -1;
    std::string out, err;
};

// Reads in binary so that line ends and picture bytes stay as written. A file that cannot be
// opened gives an empty string.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Where the child's standard output goes: a file to read back, /dev/full, on which each write
// fails for lack of space, or a descriptor closed before the solver starts.
enum class output_to { file, full_disk, closed };

// Both outputs go to temporary files and not to pipes: the test waits for the child before it
// reads, and a full pipe would block the two of them for good.
run_result run_solver(const std::vector<std::string>& args, output_to to = output_to::file) {
    // Must be writable arrays, because mkstemp puts the real name in place of the X characters.
    char out_path[] = "/tmp/quotivo-solve-out-XXXXXX";
    char err_path[] = "/tmp/quotivo-solve-err-XXXXXX";
    const int out_fd = mkstemp(out_path);
    const int err_fd = mkstemp(err_path);
    run_result r;
    if (out_fd < 0 || err_fd < 0) return r;

    // Owns writable copies of the arguments, since argv takes pointers to non-const characters.
    std::vector<std::string> owned{QUOTIVO_SOLVE_PATH};
    owned.insert(owned.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers are taken only once owned is complete; a later insertion could move the strings
    // and leave them dangling.
    for (auto& a : owned) argv.push_back(a.data());
    // posix_spawn finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    // The actions run in the child, in the order they are added, before the solver starts. The
    // test's own descriptors stay as they are.
    posix_spawn_file_actions_init(&actions);
    if (to == output_to::file) posix_spawn_file_actions_adddup2(&actions, out_fd, 1);
    else if (to == output_to::full_disk)
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
    else posix_spawn_file_actions_addclose(&actions, 1);
    posix_spawn_file_actions_adddup2(&actions, err_fd, 2);
    // An empty standard input keeps the solver from waiting for a terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    // argv[0] has to be a path, as posix_spawn does not search PATH. Passing environ hands on
    // variables set by a test, which the LD_DEBUG check relies on.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        // A crash thus shows as 128 or more and cannot be taken for the exit codes 0 to 3 that the
        // tests expect.
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    close(out_fd);
    close(err_fd);
    // Read by name after the child has ended, so from the start of the file and with nothing still
    // to come.
    r.out = slurp(out_path);
    r.err = slurp(err_path);
    unlink(out_path);
    unlink(err_path);
    return r;
}

// Cuts each argument at 60 characters, because one usage case passes 100000 digits.
std::string joined(const std::vector<std::string>& args) {
    std::string s;
    for (const auto& a : args) s += "[" + a.substr(0, 60) + "] ";
    return s;
}

// In twentieths: -36/20 + 15/20 - 10/20 = -31/20, which is -1 11/20.
const std::string example_headline = "\n  -1 4/5   +   3/4   -   1/2  =   -1 11/20\n";

TEST(SolveCli, OutputsOfSolvedInput) {
    // A row fills either exact or contains. The loop looks at exact first.
    struct cli_case {
        std::vector<std::string> args;
        std::string exact;     // whole standard output, when not empty
        std::string contains;  // a piece of it otherwise
    };
    // Multiplication and division bind first: 1 - 1/2 + 3 x 2 / 4 - 1/6 is 1/2 + 3/2 - 1/6 = 11/6.
    // The second fraction is the nearest one with the denominator of --round, 12 unless told: 5/6
    // is 1.67 halves, so --round 2 gives 2/2 = 1. In the 256 case 1/9 is 28.4 parts, hence 28/256
    // = 7/64. An operand ",," counts as zero, so ",," - 3/4 gives -3/4, and a lone "-" makes its
    // fraction negative.
    const cli_case cases[] = {
        {{"--format", "history", "1/2", "+", "1/3"}, "1/2   +   1/3 = 5/6 ≈ 0.833\n", ""},
        {{"--places", "5", "--format=history", "1/2", "+", "1/3"},
         "1/2   +   1/3 = 5/6 ≈ 0.83333\n",
         ""},
        {{"--format", "history", "1/2", "+", "1/2"}, "1/2   +   1/2 = 1\n", ""},
        // the start-up example, in every way of writing its operands
        {{"-1,4,5", "+", "3/4", "-", "1/2"}, "", example_headline},
        {{"--", "-1 4/5", "+", ",3,4", "-", "0 1/2"}, "", example_headline},
        {{"--format", "result", "-1,4,5", "+", "3/4", "-", "1/2"}, "-31/20\n", ""},
        // operand forms
        {{"--format", "result", "2 1/2", "+", "1/2"}, "3\n", ""},
        {{"--format", "result", "007,1,2", "+", ",1,2"}, "8\n", ""},
        {{"--format", "result", "-3/4", "x", "2"}, "-3/2\n", ""},
        {{"--format", "result", "-,3,4", "x", "2"}, "-3/2\n", ""},
        {{"--format", "result", "-1/2", "+", "1"}, "1/2\n", ""},
        {{"--format", "result", ",,", "-", "3/4"}, "-3/4\n", ""},
        {{"--format", "result", "-123456", "+", "1"}, "-123455\n", ""},
        // operators
        {{"--format", "result", "1/2", "×", "1/3"}, "1/6\n", ""},
        {{"--format", "result", "1/2", "/", "1/4"}, "2\n", ""},
        {{"--format", "result", "1/2", "÷", "1/4"}, "2\n", ""},
        {{"--format", "result", "1", "-", "1/2", "+", "3", "x", "2", "/", "4", "-", "1/6"},
         "11/6\n",
         ""},
        // settings
        {{"1/3", "+", "1/3"}, "", "\n2/3 ≈ 8/12 = 2/3\n"},
        {{"--round", "2", "1/2", "+", "1/3"}, "", "\n5/6 ≈ 2/2 = 1\n"},
        {{"--lang", "de_AT", "1/4", "+", "1/6"}, "", "kgV(4,6)"},
        {{"--lang", "0", "1/4", "+", "1/6"}, "", "NSN(4,6)"},
        {{"--lang", "zh", "1/2", "+", "1/3"}, "", "最小公倍数(2,3)"},  // simplified 数
        {{"--lang", "nb_NO", "1/2", "+", "1/3"}, "", "MFM(2,3)"},
        {{"--format", "html", "1/2", "+", "1/3"}, "", "<div class=\"style_green\">"},
        {{"--format", "page", "--theme", "3", "1/2", "+", "1/3"}, "", "color: #ad5501;"},
        {{"--format", "mailto", "1/2", "+", "1/3"},
         "",
         "mailto: "
         "?subject=Quotivo&body=%0D%0A1%2F2%20%20%20%2B%20%20%201%2F3%20%20%3D%20%205%2F6%0D%0A"},
        // the signature's tagline is said in the language chosen
        {{"--lang", "de", "--format", "mailto", "1/2", "+", "1/3"},
         "",
         "%0D%0AQuotivo%20-%20Br%C3%BCche%20Schritt%20f%C3%BCr%20Schritt%0D%0A"},
        // the nearest fraction of a fifteen-digit result is shown whatever its numerator
        {{"9999999", "x", "9999999", "x", "9"},
         "",
         "\n899999820000009 ≈ 10799997840000108/12 = 899999820000009\n"},
        {{"--round", "256", "9999999", "x", "9999999"},
         "",
         "\n99999980000001 ≈ 25599994880000256/256 = 99999980000001\n"},
        {{"--round", "256", "9999999", "x", "9999999", "+", "9999999", "x", "9999999", "+", "1/9"},
         "",
         "\n199999960000002 1/9 ≈ 199999960000002 28/256 = 199999960000002 7/64\n"},
        // every operand zero: the bare zero, no steps
        {{"0", "+", "0"}, "\n0\n", ""},
        {{"--format", "result", "0", "x", "0"}, "0\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(joined(c.args));
        const run_result r = run_solver(c.args);
        EXPECT_EQ(r.status, 0);
        // Even a rounded result has to leave standard error empty.
        EXPECT_EQ(r.err, "");
        if (!c.exact.empty()) EXPECT_EQ(r.out, c.exact);
        else EXPECT_NE(r.out.find(c.contains), std::string::npos) << r.out;
    }
}

TEST(SolveCli, PlainTextOfTheStartUpExampleAndPage) {
    const run_result text = run_solver({"-1,4,5", "+", "3/4", "-", "1/2"});
    ASSERT_EQ(text.status, 0);
    // rfind with position 0 can match only at the start, so this asks whether the text begins with
    // the headline.
    EXPECT_EQ(text.out.rfind(example_headline, 0), 0u);
    // Neither tags nor character references may be left over from the HTML form of the solution.
    EXPECT_EQ(text.out.find('<'), std::string::npos);
    EXPECT_EQ(text.out.find("&#"), std::string::npos);
    EXPECT_EQ(text.out.back(), '\n');
    EXPECT_EQ(text.out.find('\r'), std::string::npos) << "a terminal's text has LF line ends";

    const run_result page = run_solver({"--format", "page", "-1,4,5", "+", "3/4", "-", "1/2"});
    ASSERT_EQ(page.status, 0);
    EXPECT_EQ(page.out.rfind("<!DOCTYPE HTML><head><style type=\"text/css\">", 0), 0u);
    EXPECT_NE(page.out.find("color: #0273ad;"), std::string::npos);  // theme 1 unless told
    // 42 characters: seven <br> make 28, the two closing tags 13, and the final line end 1.
    EXPECT_EQ(page.out.substr(page.out.size() - 42), "<br><br><br><br><br><br><br></div></body>\n");
}

// A problem without an answer is still a result: its message goes to standard output in the chosen
// language and format, and only the exit status of 1 tells it from a solution.
TEST(SolveCli, ErrorTextsExitWithOne) {
    struct error_case {
        std::vector<std::string> args;
        std::string out;
    };
    // The last row has operands that are each accepted, but their product is about 10^21 and is
    // refused as an incorrect value.
    const error_case cases[] = {
        {{"3", "/", "0"}, "\nERROR: DIVISION BY ZERO\nIncorrect value\n"},
        {{"--format", "history", "3", "/", "0"}, "ERROR: DIVISION BY ZERO\nIncorrect value\n"},
        {{"--format", "result", "1/0", "+", "1"}, "Incorrect value\n"},
        {{"--lang", "fr", "1/0", "+", "1"}, "\nValeur incorrecte\n"},
        {{"--format", "html", "1/0", "+", "1"},
         "<p><font color='#E51B16'>Incorrect value</font></p>\n"},
        {{"--format", "result", "9999999", "x", "9999999", "x", "9999999"}, "Incorrect value\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(joined(c.args));
        const run_result r = run_solver(c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, "");
    }
}

TEST(SolveCli, UsageErrorsExitWithTwoAndOneLine) {
    struct usage_case {
        std::vector<std::string> args;
        // Left empty where no single argument is to blame; searching for an empty string succeeds
        // in any message.
        std::string names;  // what the message must name
    };
    // Each part of an operand has room for seven characters, the sign included: 9999999 and
    // -123456 are solved elsewhere, while 12345678 and -1234567 are refused here. A sign may stand
    // only at the front of the operand. Seven operands are one too many, and operands that are all
    // empty leave nothing to solve. Option values just past their limits are refused and not
    // replaced by a default.
    const usage_case cases[] = {
        {{"12345678", "+", "1"}, "operand 1"},
        {{"1", "+", "1/12345678"}, "operand 2"},
        {{"-1234567", "+", "1"}, "operand 1"},
        {{"1", "+", "1/-2"}, "operand 2"},
        {{"1", "+", "1 -1/2"}, "operand 2"},
        {{"1-", "+", "1"}, "operand 1"},
        {{"--", "--1", "+", "1"}, "operand 1"},
        {{"1", "+", "1a"}, "operand 2"},
        {{"1", "+", "1.5"}, "operand 2"},
        {{"1", "+", "2", "+", "1,2"}, "operand 3"},
        {{"1", "+", "1,2,3,4"}, "operand 2"},
        {{"1", "+", "1/2/3"}, "operand 2"},
        {{"1", "+", "1 2 3"}, "operand 2"},
        {{"1", "+", ""}, "operand 2"},
        {{"1", "+", "\xff\xfe"}, "operand 2"},
        {{"1", "+", std::string(100000, '9')}, "operand 2"},
        {{"1", "?", "2"}, "operator 1"},
        {{"1", "+", "2", "*", "2"}, "operator 2"},
        {{"1"}, ""},
        {{}, ""},
        {{"1", "+"}, ""},
        {{"1", "+", "1", "+", "1", "+", "1", "+", "1", "+", "1", "+", "1"}, ""},
        {{",,", "+", ",,"}, ""},
        {{"--places", "9", "1", "+", "1"}, "--places"},
        {{"--places", "-1", "1", "+", "1"}, "--places"},
        {{"--round", "3", "1", "+", "1"}, "--round"},
        {{"--theme", "7", "1", "+", "1"}, "--theme"},
        {{"--lang", "19", "1", "+", "1"}, "--lang"},
        {{"--format", "xml", "1", "+", "1"}, "--format"},
        {{"--bogus", "1", "+", "1"}, "--bogus"},
        {{"1", "+", "1", "--lang"}, "--lang"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(joined(c.args));
        const run_result r = run_solver(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        // Has to be fatal: for an empty string the next check would compare npos with 0 - 1, which
        // are equal, and pass.
        ASSERT_FALSE(r.err.empty());
        // The first line end is also the last character, so the message is exactly one line.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        // Holds for the operand of 100000 nines too, so the message cannot repeat an argument in
        // full.
        EXPECT_LT(r.err.size(), 300u);
        EXPECT_NE(r.err.find(c.names), std::string::npos) << r.err;
    }
}

TEST(SolveCli, PlainTextReadsAsTheSolution) {
    const run_result r = run_solver({"--", "-1,4,5", "+", "3/4", "-", "1/2"});
    ASSERT_EQ(r.status, 0);
    // The steps in numbers: -1 4/5 becomes -9/5, the common denominator of 5, 4 and 2 is 20, and
    // the numerators -36 + 15 - 10 give -31. The fraction 11/20 is 6.6 twelfths, which is why the
    // second line says 7/12.
    EXPECT_EQ(r.out, example_headline +
                         "\n -1 11/20 ≈  -1 7/12\n"
                         "\n -1 11/20  =  -1.55\n"
                         "  -1 4/5   +   3/4   -   1/2  =   -  9/5   +   3/4   -   1/2\n"
                         "LCM(5,4,2)   =  20\n"
                         "20:5 = 4     20:4 = 5     20:2 = 10     \n"
                         " (- 9 × 4   +   3 × 5   -   1 × 10)/20  =  (- 36   +   15   -   10)/20  "
                         "=    -  31/20  =   -1 11/20"
                         "\n");
    const run_result half_third = run_solver({"1/2", "+", "1/3"});
    // With no whole numbers in the input, the common denominator follows directly on the problem,
    // without a line turning mixed numbers into fractions.
    EXPECT_NE(half_third.out.find("1/2   +   1/3\nLCM(2,3)   =  6\n (1 × 3   +   1 × 2)/6  =  "
                                  "(3   +   2)/6  =   5/6"),
              std::string::npos)
        << half_third.out;
}

// Long results are exact; the decimal value is rounded once, from the fraction itself.
TEST(SolveCli, ExactLongResultsAndDecimals) {
    struct exact_case {
        std::vector<std::string> args;
        std::string out;
    };
    // Results of this size show lost digits: 199999960000002 1/9 needs 18 significant digits with
    // its three places, more than a double holds. In the first row 30/9999999 reduces to
    // 10/3333333, and 3333333 × 31 is the denominator 103333323.
    const exact_case cases[] = {
        {{"--format", "result", "--", "9618781,30,9999999", "-", "-99,7038190,31"},
         "1017411464925820/103333323\n"},
        {{"--format", "result", "9999999", "x", "9999999", "+", "9999999", "x", "9999999", "+",
          "1/9"},
         "1799999640000019/9\n"},
        {{"--format", "history", "9999999", "x", "9999999", "+", "9999999", "x", "9999999", "+",
          "1/9"},
         "9999999   ×   9999999   +   9999999   ×   9999999   +   1/9 = 199999960000002 1/9 ≈ "
         "199999960000002.111\n"},
        {{"--format", "history", "--", "244746/1981749", "+", ",,"},
         "244746/1981749 = 81582/660583 ≈ 0.123\n"},
        {{"--format", "history", "--", "9999999", "x", "9999999", "x", "1/7"},
         "9999999   ×   9999999   ×   1/7 = 14285711428571 4/7 ≈ 14285711428571.571\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(joined(c.args));
        const run_result r = run_solver(c.args);
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(r.out, c.out);
    }
    // 81582/660583 is 0.123499999..., just below 0.1235. Rounding the four-place value again would
    // give 0.124, while rounding the fraction itself gives 0.123.
    const run_result text = run_solver({"--", "244746/1981749", "+", ",,"});
    EXPECT_NE(text.out.find("81582/660583  =  0.1235 ≈ 0.123 \n"), std::string::npos) << text.out;
}

// A failed write outweighs the other outcomes: even 1/0, which otherwise exits with 1, has to
// report 3, and so do --help and --version.
TEST(SolveCli, LostOutputExitsWithThree) {
    for (const output_to to : {output_to::full_disk, output_to::closed}) {
        // The first list names its type, from which the compiler deduces the type of the whole
        // range.
        for (const std::vector<std::string>& args : {std::vector<std::string>{"1/2", "+", "1/3"},
                                                     {"--format", "page", "1/2", "+", "1/3"},
                                                     {"--help"},
                                                     {"--version"},
                                                     {"1/0", "+", "1"}}) {
            SCOPED_TRACE(joined(args) + (to == output_to::closed ? "closed" : "/dev/full"));
            const run_result r = run_solver(args, to);
            EXPECT_EQ(r.status, 3);
            // Standard error still goes to a file in these runs, so the message can be read
            // although the output is lost.
            EXPECT_EQ(r.err.rfind("quotivo-solve: write error: ", 0), 0u) << r.err;
            EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        }
    }
}

// An argument shown back in a message can hold nothing a terminal acts on, and is cut only
// between characters.
TEST(SolveCli, MessagesQuoteArgumentsSafely) {
    struct quote_case {
        std::string arg, shown;
    };
    // At most 40 bytes of the argument are shown. 39 ones and a two-byte é make 41, so the é is
    // dropped whole and dots follow the closing quote; 38 ones and é make exactly 40 and stay,
    // with only the final 1 cut. Forty ones fit and get no dots. Bytes that are not UTF-8 are
    // shown as \x with two hex digits.
    const quote_case cases[] = {
        {"\x1b[31mred\a", "\"\\x1b[31mred\\x07\""},
        {"1\n2\t3\r", "\"1\\n2\\t3\\r\""},
        {"\xc2\x9b"
         "1",
         "\"\\xc2\\x9b1\""},                      // a C1 control, in UTF-8
        {"\xff\xfe\xc3", "\"\\xff\\xfe\\xc3\""},  // no UTF-8 at all
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        // bidirectional controls, which would reorder the message around them
        {"\u202e1/2", "\"\\u202e1/2\""},
        {"1\u2066/\u200f2\u061c", "\"1\\u2066/\\u200f2\\u061c\""},
        {std::string(39, '1') + "é",
         "\"" + std::string(39, '1') + "\"..."},  // é would end at byte 41
        {std::string(38, '1') + "é1", "\"" + std::string(38, '1') + "é\"..."},
        {std::string(40, '1'), "\"" + std::string(40, '1') + "\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        const run_result r = run_solver({"1", "+", c.arg});
        EXPECT_EQ(r.status, 2);
        // The colon after the closing quote shows that nothing else of the argument follows.
        EXPECT_NE(r.err.find("operand 2 " + c.shown + ":"), std::string::npos) << r.err;
        // Leaves out the line end that closes the message. The cast matters where char is signed,
        // since bytes from 0x80 up would be negative there and count as below 0x20.
        for (const char ch : r.err.substr(0, r.err.size() - 1))
            EXPECT_FALSE(static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) << r.err;
    }
}

TEST(SolveCli, Version) {
    // The last row also carries a complete problem, and the version is printed in place of its
    // solution.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--version"},
          {"-v"},  // as the app's own parser has it
          {"-V"},
          {"--places", "5", "--version", "1/2", "+", "1/3"}}) {
        SCOPED_TRACE(joined(args));
        const run_result r = run_solver(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, "quotivo-solve " QUOTIVO_VERSION "\n");
        EXPECT_EQ(r.err, "");
    }
    // after "--" it is an operand like any other argument
    EXPECT_EQ(run_solver({"--", "-v", "+", "1"}).status, 2);
    // Ties the help text to the behaviour checked above: the short option and the exit status for
    // lost output.
    const run_result help = run_solver({"--help"});
    EXPECT_NE(help.out.find("--version, -v"), std::string::npos);
    EXPECT_NE(help.out.find("    3   the output could not be written"), std::string::npos);
}

// Text of a PDF as pdftotext prints it. The path goes through the shell in single quotes, so it
// must not contain one itself. If the tool cannot run the result is empty, and the caller's search
// for words fails.
std::string pdf_words(const std::string& path) {
    std::string out;
    if (FILE* p = popen(("pdftotext '" + path + "' - 2>/dev/null").c_str(), "r")) {
        char buf[4096];
        // Appends exactly the bytes read, as the buffer has no terminating zero. A count of 0
        // means the end or an error.
        for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
        pclose(p);
    }
    return out;
}

// The picture formats, to a file and to standard output; the page's text is in them.
TEST(SolveCli, PicturesOfTheSolutionAndOfErrors) {
    // magic is the start of the file that marks its format, enough to tell a real picture from an
    // error text.
    struct picture_case {
        std::vector<std::string> args;
        int status;
        std::string magic;
    };
    // An error is drawn as a picture too, with the exit status still 1.
    const picture_case cases[] = {
        {{"--format", "pdf", "1/2", "+", "1/3"}, 0, "%PDF-"},
        {{"--format", "pdf", "--theme", "3", "--lang", "de", "2,1,3", "x", "7/8"}, 0, "%PDF-"},
        {{"--format", "pdf", "1", "/", "0"}, 1, "%PDF-"},
        {{"--format", "svg", "--", "-1 4/5", "+", "3/4"}, 0, "<?xml"},
        {{"--format=png", "--places", "8", "1/3", "-", "1/7"}, 0, "\x89PNG"},
        {{"--format", "png", "--lang", "ja", "1", "/", "0"}, 1, "\x89PNG"},
    };
    // Must be a writable array, as mkdtemp fills in the name in place.
    char dir_template[] = "/tmp/quotivo-solve-pictures-XXXXXX";
    const std::string dir = mkdtemp(dir_template);
    for (const picture_case& c : cases) {
        SCOPED_TRACE(joined(c.args));
        const std::string& magic = c.magic;
        // To standard output (a file here, never a terminal)...
        const run_result to_stdout = run_solver(c.args);
        EXPECT_EQ(to_stdout.status, c.status) << to_stdout.err;
        EXPECT_EQ(to_stdout.out.substr(0, magic.size()), magic);
        // ... and to --output, with nothing on standard output.
        const std::string file = dir + "/page." + c.args[1].substr(c.args[1].find('=') + 1);
        std::vector<std::string> args = c.args;
        // Put at the front, because after a "--" in the arguments it would be read as an operand.
        args.insert(args.begin(), {"--output", file});
        const run_result to_file = run_solver(args);
        EXPECT_EQ(to_file.status, c.status) << to_file.err;
        EXPECT_EQ(to_file.out, "");
        const std::string saved = slurp(file);
        EXPECT_EQ(saved.substr(0, magic.size()), magic);
        // Other formats have to give the same bytes on both ways out.
        if (magic != "%PDF-") {
            EXPECT_EQ(saved, to_stdout.out);  // a PDF carries its time
        }
        if (magic == "%PDF-") {
            // Finding words in the PDF shows that the page was really drawn; the file's first
            // bytes would also be right for a blank page.
            const std::string text = pdf_words(file);
            EXPECT_NE(text.find(c.status == 1 ? "Incorrect value" : "="), std::string::npos)
                << text;
        }
        // The folder has to be empty for the rmdir at the end to work.
        unlink(file.c_str());
    }
    // What cannot be: --output for a text format, a folder that is not there.
    const run_result text_out = run_solver({"--output", dir + "/x", "1", "+", "1"});
    // The two failures differ: an option that does not fit the format is a usage error, 2, while a
    // file that cannot be created counts as lost output, 3.
    EXPECT_EQ(text_out.status, 2);
    EXPECT_NE(text_out.err.find("--output"), std::string::npos);
    const run_result nowhere =
        run_solver({"--format", "pdf", "--output", dir + "/no/such/page.pdf", "1", "+", "1"});
    EXPECT_EQ(nowhere.status, 3);
    EXPECT_EQ(nowhere.err.find('\n'), nowhere.err.rfind('\n')) << nowhere.err;  // one line
    const run_result full = run_solver({"--format", "png", "1", "+", "1"}, output_to::full_disk);
    EXPECT_EQ(full.status, 3);
    rmdir(dir.c_str());
}

// The text formats stay what they were: no graphics library is loaded for them.
TEST(SolveCli, TextFormatsLoadNoQt) {
    // Makes the glibc loader list the libraries it looks for on standard error. The child inherits
    // the variable through environ.
    setenv("LD_DEBUG", "libs", 1);
    const run_result text = run_solver({"--format", "text", "1/2", "+", "1/3"});
    const run_result picture = run_solver({"--format", "png", "1/2", "+", "1/3"});
    // Removed before the checks, since an ASSERT that fails would leave the function and later
    // runs would then find loader lines in their standard error.
    unsetenv("LD_DEBUG");
    EXPECT_EQ(text.status, 0);
    // Without this control the next check would also pass if the loader had printed nothing.
    ASSERT_NE(text.err.find("libc.so"), std::string::npos);  // the loader did report
    EXPECT_EQ(text.err.find("libQt6"), std::string::npos);
    EXPECT_NE(picture.err.find("libQt6Gui"), std::string::npos);  // and it is seen when loaded
}

TEST(SolveCli, Help) {
    // The long and the short option have to give the same sections on standard output, and a
    // status of 0, as help that was asked for is no usage error.
    for (const char* flag : {"--help", "-h"}) {
        const run_result r = run_solver({flag});
        EXPECT_EQ(r.status, 0);
        for (const char* section :
             {"NAME", "SYNOPSIS", "OPTIONS", "OPERANDS", "EXIT STATUS", "EXAMPLES"})
            EXPECT_NE(r.out.find(section), std::string::npos) << section;
    }
}

}  // namespace
