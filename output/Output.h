#pragma once
#include "output/JsonWriter.h"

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

// The text of an answer that `write(w)` writes, in that style.
template <class Write> std::string jsonText(Write write) {
    return prettyJson() ? indentedJson(write) : compactJson(write);
}
