/*
 * Tests for saving a base64 payload as a local file. `clean_name` reduces any given name to one
 * file-name component, `decode_base64_lenient` reads the payload, and `resolve_documents_dir`
 * picks the base folder from a `FolderEnvironment`; `save_local_file` and the registered
 * "enregistrer_fichier_local" command join these steps. The fixture gives each test its own
 * temporary root and wires the command to an environment whose only folder is a home at that root,
 * so saves land under root/Documents. An injected opener only records its targets, which lets the
 * tests check which saved files would be opened.
 */
#include "core/local_files.hpp"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>

#include <csignal>
#endif

#include <fstream>
#include <sstream>

#include "core/command_table.hpp"
#include "core/host_commands.hpp"
#include "system/files.hpp"
#include "system/paths.hpp"

using namespace quorix::host;
namespace fs = std::filesystem;

// Each case maps a raw name to its cleaned form. Separators, control characters and each non-ASCII
// character (not each byte: "éà" gives two underscores) become underscores. Outer spaces and dots
// are stripped, and a name left empty gets the default passed as the second argument.
TEST(CleanName, KeepsNamesInsideTheApplicationFolder) {
  struct Case {
    const char* in;
    const char* out;
  } const cases[] = {
      {"..\\..\\evil.bat", "_.._evil.bat"},
      {"...", "document-quorix.pdf"},
      {"", "document-quorix.pdf"},
      {"..", "document-quorix.pdf"},
      {"Relevé 1/2.pdf", "Relev_ 1_2.pdf"},
      {"  rapport.pdf  ", "rapport.pdf"},
      {". .", " "},  // only the outer dots go: the inner space survives and is not empty
      {"../../etc/passwd", "_.._etc_passwd"},
      {"a\tb\nc", "a_b_c"},
      {"éà", "__"},
      {"fichier.", "fichier"},
  };
  // The raw input is streamed on failure so the failing case is named in the report.
  for (const auto& c : cases) EXPECT_EQ(clean_name(c.in, kDefaultFileName), c.out) << c.in;
  // A name of spaces only cleans to empty, so the folder default is returned instead of the file
  // default.
  EXPECT_EQ(clean_name("     ", kDefaultFolderName), "QUORIX");
}

// The helper turns the optional byte vector into an optional string, so `std::nullopt` marks a
// rejected input while an empty string is a valid empty payload.
TEST(Base64Lenient, ReadsStandardAlphabetLeniently) {
  auto text = [](std::string_view b64) {
    auto bytes = decode_base64_lenient(b64);
    return bytes ? std::optional<std::string>(std::string(bytes->begin(), bytes->end())) : std::nullopt;
  };
  // White space inside the payload is skipped, not rejected.
  EXPECT_EQ(text("SGVs bG8="), "Hello");
  // Decoding stops at the padding: whatever follows '=' is ignored, even characters outside the
  // alphabet.
  EXPECT_EQ(text("SGVsbG8=!!garbage after padding"), "Hello");
  EXPECT_EQ(text("SGVsbG8"), "Hello");            // missing padding: leftover bits dropped
  EXPECT_EQ(text(" S\tG\nV\rs\fbG8="), "Hello");  // every ASCII white space is skipped
  EXPECT_EQ(text(""), "");
  // '/' and '+' belong to the standard alphabet and decode to the bytes shown.
  EXPECT_EQ(text("/+8="), std::string("\xff\xef", 2));
  // A character outside the alphabet before any padding rejects the whole input.
  EXPECT_EQ(text("SGVs*G8="), std::nullopt);
  EXPECT_EQ(text("SGVs-G8="), std::nullopt);  // the URL-safe alphabet is not accepted
}

// Traced in order: an explicit documents folder wins; without it, home/Documents; without a home,
// the data home as given; without that, the last field.
TEST(DocumentsDir, FallsBackInOrder) {
  FolderEnvironment env{fs::path("/x/Docs"), fs::path("/home/u"), fs::path("/home/u/.local/share"), "/tmp"};
  EXPECT_EQ(resolve_documents_dir(env), "/x/Docs");
  env.documents.reset();
  EXPECT_EQ(resolve_documents_dir(env), "/home/u/Documents");
  env.home.reset();
  EXPECT_EQ(resolve_documents_dir(env), "/home/u/.local/share");  // no "Documents" under it
  env.data_home.reset();
  EXPECT_EQ(resolve_documents_dir(env), "/tmp");
}

// Each test works under its own root in the system temp folder, named by process id and test name,
// so tests and concurrent runs do not share files; the root is emptied before and after.
class SaveLocalFile : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("quorix-save-" + std::to_string(quorix::system::process_id()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears anything a previous run left under the same name before the folder is recreated.
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  // Reads the file in binary so the bytes come back unchanged; a file that cannot be opened yields
  // an empty string.
  static std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // The environment has only a home (the root) and a temp string, so saves resolve to
  // root/Documents. The opener appends each target to opened when a vector is given and always
  // returns a message; the tests show the save still succeeds.
  CommandTable table(std::vector<std::string>* opened = nullptr) {
    CommandTable t;
    register_local_commands(t, {[this] { return FolderEnvironment{std::nullopt, root_, std::nullopt, "/tmp"}; },
                                [opened](std::string_view target, bool) -> std::optional<std::string> {
                                  if (opened) opened->emplace_back(target);
                                  return "aucune application";  // a failed opening never fails the save
                                }});
    return t;
  }

  fs::path root_;
};

// Two saves to one path. The first writes the decoded bytes and returns the full path. The second,
// with empty content and opening requested, replaces the file wholly; a .bat file is not among the
// opened types, so the opener stays unused.
TEST_F(SaveLocalFile, WritesDecodedBytesUnderDocumentsAndReplacesOnSecondSave) {
  std::vector<std::string> opened;
  auto t = table(&opened);
  auto call = [&](const char* content, bool open) {
    return t.invoke("enregistrer_fichier_local",
                    boost::json::object{{"dossierApp", "QUORIX Reclamia Pro"},
                                        {"nomFichier", "..\\..\\evil.bat"},
                                        {"contenuBase64", content},
                                        {"ouvrirApres", open}});
  };
  // The hostile name is cleaned to a single component, so the file lands inside the application
  // folder under Documents.
  const auto expected = root_ / "Documents" / "QUORIX Reclamia Pro" / "_.._evil.bat";
  auto r = call("SGVs bG8=", false);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.value.as_string(), expected.string());
  EXPECT_EQ(read(expected), "Hello");
  EXPECT_TRUE(opened.empty());

  r = call("", true);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(read(expected), "");  // replaced entirely, empty content allowed
  EXPECT_TRUE(opened.empty());    // a .bat file is saved, never started
  // Only the saved file is left in the folder: no temporary file behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(expected.parent_path()), fs::directory_iterator()), 1);
}

// Opening depends on the last extension only, in any case: pdf, csv, json and txt are opened.
// Other extensions, a name with no dot, or a name that merely equals an extension are not. The
// file is saved in every case.
TEST_F(SaveLocalFile, OpensAfterwardsOnlyDocuments) {
  std::vector<std::string> opened;
  auto t = table(&opened);
  const std::pair<const char*, bool> cases[] = {
      {"rapport.pdf", true},  {"export.CSV", true},  {"sauvegarde.json", true}, {"notes.txt", true},
      {"Relevé.Pdf", true},   {"outil.sh", false},   {"page.html", false},      {"script.desktop", false},
      {"sans-extension", false}, {"archive.pdf.exe", false}, {"pdf", false},
  };
  for (const auto& [name, opens] : cases) {
    // Cleared per case so the size check counts only this save.
    opened.clear();
    const auto r = t.invoke("enregistrer_fichier_local", boost::json::object{{"dossierApp", "QUORIX"},
                                                                            {"nomFichier", name},
                                                                            {"contenuBase64", "SGVsbG8="},
                                                                            {"ouvrirApres", true}});
    ASSERT_TRUE(r.ok) << name << ": " << r.error;
    EXPECT_EQ(read(std::string(r.value.as_string())), "Hello") << name;  // saved either way
    EXPECT_EQ(opened.size(), opens ? 1u : 0u) << name;
  }
}

// A file-size limit below the new content makes the second save fail partway. The test then checks
// that the earlier content is intact and that no other file is left in the folder.
TEST_F(SaveLocalFile, ASaveThatFailsHalfwayKeepsTheEarlierFile) {
#ifdef _WIN32
  GTEST_SKIP() << "needs a file size limit (setrlimit) to make a write fail halfway, which Windows has not";
#else
  const auto dir = root_ / "Documents";
  ASSERT_TRUE(save_local_file({"QUORIX", "devis.pdf", "YW5jaWVu", false}, dir, nullptr).ok);  // "ancien"
  // Files may not grow past 1000 bytes: the 6000-byte save fails in the middle of its write.
  ::signal(SIGXFSZ, SIG_IGN);
  // The soft limit is saved for restoring later. SIGXFSZ is ignored just above, so going past the
  // limit makes the write fail with an error instead of ending the process.
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Only the soft limit is lowered, so it can be raised back to the saved value afterwards.
  rlimit small = saved;
  small.rlim_cur = 1000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // 8000 base64 characters decode to 8000 / 4 * 3 = 6000 bytes, six times the 1000-byte limit.
  const std::string big(8000, 'A');  // base64 of 6000 bytes
  // The limit is put back right after this call, before any check can stop the test.
  const auto outcome = save_local_file({"QUORIX", "devis.pdf", big, false}, dir, nullptr);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_FALSE(outcome.ok);
  EXPECT_TRUE(outcome.path_or_error.starts_with("Écriture fichier impossible : ")) << outcome.path_or_error;
  EXPECT_EQ(read(dir / "QUORIX" / "devis.pdf"), "ancien");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "QUORIX"), fs::directory_iterator()), 1);
#endif
}

TEST_F(SaveLocalFile, KeepsAnAccentedDocumentsFolderWhole) {
  // A user named "Zoé": the path is built from UTF-8 and handed back as UTF-8, never through a
  // code page that would mangle it.
  const auto documents = root_ / quorix::system::path_from_utf8("Zoé Réclamations");
  const auto outcome = save_local_file({"QUORIX", "devis.pdf", "SGVsbG8=", false}, documents, nullptr);
  ASSERT_TRUE(outcome.ok) << outcome.path_or_error;
  // Only the tail is compared, since the temp root differs from run to run.
  EXPECT_TRUE(outcome.path_or_error.ends_with("Zoé Réclamations" + std::string(1, fs::path::preferred_separator) +
                                              "QUORIX" + std::string(1, fs::path::preferred_separator) + "devis.pdf"))
      << outcome.path_or_error;
  EXPECT_EQ(read(quorix::system::path_from_utf8(outcome.path_or_error)), "Hello");
}

// The payload is rejected before anything touches the disk.
TEST_F(SaveLocalFile, InvalidBase64WritesNothing) {
  auto t = table();
  const auto r = t.invoke("enregistrer_fichier_local", boost::json::object{{"dossierApp", "QUORIX"},
                                                                          {"nomFichier", "a.pdf"},
                                                                          {"contenuBase64", "SGVs*G8="},
                                                                          {"ouvrirApres", false}});
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "Caractère base64 invalide");
  // Not even the Documents folder was created for the failed save.
  EXPECT_FALSE(fs::exists(root_ / "Documents"));
}

// Each kind of failure gets its own French message prefix: one when the application folder's path
// is taken by a file, one when the target file's path is a folder.
TEST_F(SaveLocalFile, ReportsFolderAndWriteFailures) {
  // A file where the folder should be: the folder cannot be created.
  fs::create_directories(root_ / "Documents");
  // A plain file now sits where the application folder must be created.
  std::ofstream(root_ / "Documents" / "QUORIX") << "x";
  auto outcome = save_local_file({"QUORIX", "a.pdf", "", false}, root_ / "Documents", nullptr);
  EXPECT_FALSE(outcome.ok);
  EXPECT_TRUE(outcome.path_or_error.starts_with("Création dossier impossible : ")) << outcome.path_or_error;

  // A folder where the file should be: the file cannot be written.
  fs::create_directories(root_ / "Documents" / "B" / "a.pdf");
  outcome = save_local_file({"B", "a.pdf", "", false}, root_ / "Documents", nullptr);
  EXPECT_FALSE(outcome.ok);
  EXPECT_TRUE(outcome.path_or_error.starts_with("Écriture fichier impossible : ")) << outcome.path_or_error;
}
