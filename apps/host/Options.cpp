/*
 * Turns the program's arguments into a TOptions, or throws EError with a message for the user.
 * ParseOptions walks the list once with a single iterator, which an option with a value moves on
 * by one more. An argument that matches no option and has no leading dash is a note, read by
 * ParseNote. The number and key parsers answer nullopt for text out of form or range, and their
 * callers turn that into the message.
 */
#include "Options.h"

#include "base/Errors.h"

namespace kestrin {

const TStringView Usage = uR"(Usage: KestrinHost [options] [note...]

Opens the plug-in in a window and plays it from the computer keyboard. With notes, with --headless or without a
display it prints where each note goes, writes the editor's picture and exits.

A note is a key, by number (0 to 131) or name (C5 is 60), with an optional velocity (1 to 127): 48  F#5  C6:30

  --example        start with a keyboard split and a velocity cross-fade
  --state FILE     start with a saved state
  --save FILE      save the state before exiting
  --picture FILE   where the picture goes, instead of Kestrin.png
  --height PIXELS  the editor's height, within its limits
  --plugin FILE    the library to load, instead of the ZestraPlug_x64.dll beside this program
  --headless       show no window
  --help           print this)";

namespace {

std::optional<int> ParseNumber(TStringView text, int lowest, int highest) {
    const std::optional<int> number = TryStrToInt(text);
    return number && *number >= lowest && *number <= highest ? number : std::nullopt;
}

std::optional<int> ParseKey(TStringView text) {
    // Names come first, compared with what KeyName gives for each key, so that parsing accepts the
    // spelling the program prints. Only text that names no key is tried as a number.
    for (int key = 0; key <= HighestKey; ++key)
        if (SameText(text, KeyName(key))) return key;
    return ParseNumber(text, 0, HighestKey);
}

TNote ParseNote(const TString& text) {
    // Without a colon this is npos, and substr(0, npos) below takes the whole text as the key.
    // "C5:100" gives key 60 and velocity 100, while "C5:0" fails, since a velocity starts at 1.
    const size_t colon = text.find(u':');
    const std::optional<int> key = ParseKey(text.substr(0, colon));
    const std::optional<int> velocity =
        colon == TString::npos ? DefaultVelocity : ParseNumber(text.substr(colon + 1), 1, HighestVelocity);
    if (!key || !velocity) throw EError(u"\"" + text + u"\" is not a note. Write it like 60, C5 or C5:100.");
    return {*key, *velocity};
}

int ParseHeight(const TString& text) {
    // The lower limit of 1 keeps a given height apart from 0, the value EditorHeight has when the
    // option is absent.
    if (const std::optional<int> height = ParseNumber(text, 1, INT16_MAX)) return *height;
    throw EError(u"\"" + text + u"\" is not a height in pixels.");
}

} // namespace

TOptions ParseOptions(std::span<const TString> arguments) {
    TOptions options;
    for (auto next = arguments.begin(); next != arguments.end();) {
        const TString& argument = *next++;
        // Takes the argument after the option and moves the loop past it. An empty one is refused
        // because an empty name in TOptions means that the option was not given.
        const auto value = [&]() -> const TString& {
            if (next == arguments.end() || next->empty()) throw EError(argument + u" needs a value.");
            return *next++;
        };

        if (argument == u"--help" || argument == u"-h")
            options.Help = true;
        else if (argument == u"--headless")
            options.Headless = true;
        else if (argument == u"--example")
            options.Example = true;
        else if (argument == u"--plugin")
            options.Library = value();
        else if (argument == u"--state")
            options.State = value();
        else if (argument == u"--save")
            options.SaveAs = value();
        else if (argument == u"--picture")
            options.Picture = value();
        else if (argument == u"--height")
            options.EditorHeight = ParseHeight(value());
        else if (argument.starts_with(u'-'))
            throw EError(u"There is no option " + argument + u".");
        else
            options.Notes.push_back(ParseNote(argument));
    }
    // Checked after the loop, so the order of the two options makes no difference.
    if (options.Example && !options.State.empty()) throw EError(u"Give either --example or --state.");
    return options;
}

} // namespace kestrin
