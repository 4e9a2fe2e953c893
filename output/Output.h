#pragma once
#include <nlohmann/json.hpp>
#include <string>

// Where the answer goes: a table for people when standard output is a terminal, else JSON; the
// global --json asks for JSON on a terminal too. JSON is written in one style everywhere:
// indented on a terminal, one compact line when piped.
void askForJson(bool json);
bool jsonAsked();
bool forPeople();
bool prettyJson();
// Whether standard output is a terminal, where bytes that are no text must not go.
bool outputIsTerminal();

// The text of an answer: UTF-8, a broken byte replaced rather than thrown on.
std::string jsonText(const nlohmann::ordered_json& json);
