// A small stand-in for the music program: it loads the plug-in, plays notes into it and shows where they go.

#include "Com.h"
#include "ExampleState.h"
#include "HostWindow.h"
#include "PictureFile.h"
#include "base/Object.h"

namespace kestrin {

namespace {

enum TExitCode { Succeeded, Failed, BadArguments };

/// Both sides of the example's split, and its cross-fade from soft to hard.
constexpr TNote TourNotes[] = {{48, 100}, {59, 100}, {60, 100}, {72, 16}, {72, 64}, {72, 127}};

void PrintLine(TStringView text, DWORD channel = STD_OUTPUT_HANDLE) {
    const TString line = TString(text) + u"\n";
    DWORD written = 0;
    if (WriteConsoleW(GetStdHandle(channel), line.data(), DWORD(line.size()), &written, nullptr)) return;
    const std::string bytes = ToUTF8(line);
    WriteFile(GetStdHandle(channel), bytes.data(), DWORD(bytes.size()), &written, nullptr);
}

void PrintRouting(THost& host, TNote note) {
    host.NoteOn(note);
    TString destinations;
    for (const TVoiceRow& voice : host.Voices())
        destinations += (destinations.empty() ? u"" : u", ") + voice.Zone + u": " + voice.Key + u" at " + voice.Level;
    host.NoteOff(note.Key);
    PrintLine(KeyName(note.Key) + u" velocity " + IntToStr(note.Velocity) + u" -> " +
              (destinations.empty() ? u"no zone" : destinations));
}

void WritePicture(const THost& host, const TString& requestedFile) {
    const std::optional<TPicture> picture = host.EditorPicture();
    if (!picture) {
        if (!requestedFile.empty()) throw EError(u"There is no editor to take a picture of.");
        return;
    }
    const TString fileName = requestedFile.empty() ? u"Kestrin.png" : requestedFile;
    SavePNG(*picture, fileName);
    PrintLine(u"The editor's picture is in " + fileName);
}

void Run(const TOptions& options) {
    THostWindow window;
    THost host(options.Library.empty() ? GetModuleFolder() + u"ZestraPlug_x64.dll" : options.Library, window.Handle());
    if (options.Example && !host.LoadState(ExampleState())) throw EError(u"The plug-in does not take the example.");
    if (!options.State.empty()) host.LoadStateFile(options.State);

    const TFinally detach([&] { window.Detach(); });
    window.Attach(host, options.EditorHeight);

    const bool headless = options.Headless || !options.Notes.empty() || !window.Handle();
    if (headless) {
        for (const TNote note : options.Notes.empty() ? std::span<const TNote>(TourNotes) : options.Notes)
            PrintRouting(host, note);
    } else {
        window.Run();
    }
    if (!options.SaveAs.empty()) host.SaveStateFile(options.SaveAs);
    if (headless || !options.Picture.empty()) WritePicture(host, options.Picture);
}

TExitCode Main(std::span<const TString> arguments) {
    TExitCode onFailure = BadArguments;
    try {
        const TOptions options = ParseOptions(arguments);
        onFailure = Failed;
        options.Help ? PrintLine(Usage) : Run(options);
        return Succeeded;
    } catch (const std::exception& error) {
        const TString advice = onFailure == BadArguments ? u" See --help." : u"";
        PrintLine(u"KestrinHost: " + FromUTF8(error.what()) + advice, STD_ERROR_HANDLE);
        return onFailure;
    }
}

} // namespace

} // namespace kestrin

int wmain(int argc, wchar_t** argv) {
    std::vector<kestrin::TString> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(kestrin::FromWide(argv[i]));
    SetErrorMode(SEM_FAILCRITICALERRORS);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const int exitCode = kestrin::Main(arguments);
    CoUninitialize();
    return exitCode;
}
