/*
 * Tests CommandTable, which registers commands with typed arguments and runs one by name.
 * echo_table registers one command with a text, a number and a boolean argument that echoes them
 * back, and one with none. Each handler counts its runs, so the tests can show that a refused call
 * never reaches the handler. The cases check: conversion of arguments, extra keys ignored, the
 * exact French error for each bad call, null or an empty object for a command without arguments,
 * and an exception turned into an error result.
 */
#include "core/command_table.hpp"

#include <gtest/gtest.h>

using namespace quorix::host;
namespace json = boost::json;

namespace {

/// A table with one command of each argument type that echoes what it received.
CommandTable echo_table(int* runs) {
  CommandTable table;
  table.add("ecrire", {{"nom", ArgType::Text}, {"taille", ArgType::Number}, {"ouvrir", ArgType::Boolean}},
            [runs](const CommandArgs& a) {
              ++*runs;
              return CommandResult::success(json::value{
                  {"nom", a.text("nom")}, {"taille", a.number("taille")}, {"ouvrir", a.boolean("ouvrir")}});
            });
  table.add("etat", {}, [runs](const CommandArgs&) {
    ++*runs;
    return CommandResult::success(nullptr);
  });
  return table;
}

}  // namespace

TEST(CommandTable, ConvertsTypedArgumentsAndIgnoresExtraOnes) {
  int runs = 0;
  const auto table = echo_table(&runs);
  const auto r = table.invoke("ecrire", json::parse(R"({"nom":"a.pdf","taille":3,"ouvrir":true,"autre":1})"));
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.value.at("nom").as_string(), "a.pdf");
  // A JSON integer argument comes back as a double, so 3 reads as 3.0.
  EXPECT_EQ(r.value.at("taille").as_double(), 3.0);
  EXPECT_TRUE(r.value.at("ouvrir").as_bool());
  EXPECT_EQ(runs, 1);
}

TEST(CommandTable, RefusesBadCallsWithoutRunningTheCommand) {
  struct Case {
    const char* command;
    const char* args;
    const char* error;
  };
  // A null argument counts as missing, a wrong type names the expected kind, and arguments given
  // as an array are refused as a whole.
  const Case cases[] = {
      {"inconnue", "{}", "Commande inconnue : inconnue"},
      {"ecrire", R"({"taille":1,"ouvrir":false})", "Argument manquant pour ecrire : nom"},
      {"ecrire", R"({"nom":null,"taille":1,"ouvrir":false})", "Argument manquant pour ecrire : nom"},
      {"ecrire", R"({"nom":5,"taille":1,"ouvrir":false})", "Argument invalide pour ecrire : nom doit être un texte"},
      {"ecrire", R"({"nom":"x","taille":"1","ouvrir":false})",
       "Argument invalide pour ecrire : taille doit être un nombre"},
      {"ecrire", R"({"nom":"x","taille":1,"ouvrir":"true"})",
       "Argument invalide pour ecrire : ouvrir doit être un booléen"},
      {"ecrire", R"(["x",1,true])", "Arguments invalides pour ecrire : un objet JSON est attendu"},
  };
  for (const auto& c : cases) {
    // A fresh table and counter for each case make runs count only that case's call.
    int runs = 0;
    const auto table = echo_table(&runs);
    const auto r = table.invoke(c.command, json::parse(c.args));
    EXPECT_FALSE(r.ok) << c.args;
    EXPECT_EQ(r.error, c.error) << c.args;
    EXPECT_EQ(runs, 0) << c.args;
  }
}

TEST(CommandTable, CommandWithoutArgumentsAcceptsNullOrEmptyObject) {
  int runs = 0;
  const auto table = echo_table(&runs);
  EXPECT_TRUE(table.invoke("etat", nullptr).ok);
  EXPECT_TRUE(table.invoke("etat", json::object{}).ok);
  EXPECT_EQ(runs, 2);
}

TEST(CommandTable, AThrowingCommandBecomesAnError) {
  CommandTable table;
  // The exception text is appended to the error, giving "Erreur interne de la commande casse :
  // boum".
  table.add("casse", {}, [](const CommandArgs&) -> CommandResult { throw std::runtime_error("boum"); });
  const auto r = table.invoke("casse", nullptr);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "Erreur interne de la commande casse : boum");
}
