/*
 * Implements the pack tool's command line. A table maps each subcommand name to its usage, help
 * text, accepted options, positional-argument bounds and handler. RunPackTool handles top-level
 * help and unknown commands, and answers --help anywhere after the command. Otherwise it parses
 * the remaining arguments against the command's entry and runs the handler. Usage errors print
 * their message with the command's usage, other exceptions print only their message, and both
 * return 1.
 */
#include "PackTool.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <stdexcept>

#include "ElfSection.h"
#include "StartUp.h"
#include "SystemCodePage.h"
#include "TZLBArchive.h"
#include "TZLBArchiveWriter.h"

namespace hk {
namespace {

// A failure of the command line itself; the usage of the subcommand follows its message.
class EUsage : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Describes one subcommand. flags and valued list every option it accepts, and the positional
// counts bound the non-option arguments. run receives the parsed arguments and the output stream
// and returns the exit code.
struct TCommand {
  const char* usage;
  const char* description;
  std::set<std::string> flags;        // options without a value
  std::set<std::string> valued;       // options followed by a value
  std::size_t minPositional, maxPositional;
  int (*run)(const struct TParsed&, std::ostream&);
};

// Holds the arguments after the command name. Repeated flags collapse into one, and a repeated
// valued option keeps its last value.
struct TParsed {
  std::vector<std::string> positional;
  std::set<std::string> flags;
  std::map<std::string, std::string> values;
};

// Maps --level names to compression levels. Any other name is a usage error.
TFileCompressionLevel LevelNamed(const std::string& name) {
  if (name == "none") return TFileCompressionLevel::fcNone;
  if (name == "fastest") return TFileCompressionLevel::fcFastest;
  if (name == "default") return TFileCompressionLevel::fcDefault;
  if (name == "max") return TFileCompressionLevel::fcMaximum;
  throw EUsage("unknown level: " + name);
}

// positional[0] is the archive. The remaining arguments are input files, each stored under its
// file name alone.
int Create(const TParsed& p, std::ostream&) {
  const auto level = p.values.count("--level") ? LevelNamed(p.values.at("--level"))
                                               : TFileCompressionLevel::fcDefault;
  std::set<std::string> names;
  for (std::size_t i = 1; i < p.positional.size(); ++i) {
    const std::string name = std::filesystem::path(p.positional[i]).filename().string();
    if (!names.insert(name).second) throw std::runtime_error("Two files are named " + name);
  }
  TZLBArchiveWriter writer(p.positional[0], level);
  for (std::size_t i = 1; i < p.positional.size(); ++i)
    writer.AddFile(p.positional[i], std::filesystem::path(p.positional[i]).filename().string());
  writer.Finish();
  return 0;
}

int List(const TParsed& p, std::ostream& out) {
  TZLBArchive archive;
  archive.OpenArchive(p.positional[0]);
  // Room for eight hex digits plus the terminating null.
  char crc[9];
  for (int i = 0; i < archive.EntryCount(); ++i) {
    const TArchiveEntry e = archive.GetEntry(i);
    // Prints the CRC as eight lowercase hex digits, zero-padded.
    std::snprintf(crc, sizeof crc, "%08x", e.CRC);
    out << ToDisplayText(e.Name) << '\t' << ToDisplayText(e.Path) << '\t' << e.Size << '\t'
        << e.StoredLength << '\t' << e.Offset << '\t' << crc << '\t'
        << (e.Stored ? "stored" : "compressed") << '\n';
  }
  return 0;
}

int Extract(const TParsed& p, std::ostream& out) {
  TZLBArchive archive;
  archive.CheckCRC = p.flags.count("--check-crc") > 0;
  archive.ExtractWithPath = p.flags.count("--with-path") > 0;
  // Progress is written to out only with --progress. The lambda captures out by reference, and out
  // outlives the extraction in this function.
  if (p.flags.count("--progress"))
    archive.OnProgress = [&out](const std::string& message, int percent) { out << message << ' ' << percent << '\n'; };
  archive.OpenArchive(p.positional[0]);
  archive.ExtractAll(p.positional[1]);
  return 0;
}

int Embed(const TParsed& p, std::ostream&) {
  // -o is required here even though Parse accepts the command without it.
  if (!p.values.count("-o")) throw EUsage("missing -o OUT");
  // Writes a copy of EXE to the output, with PACKAGE added as the kPackageSection section.
  AddElfSection(p.positional[0], kPackageSection, p.positional[1], p.values.at("-o"));
  return 0;
}

int Dump(const TParsed& p, std::ostream&) {
  // A false result means the section is absent, which becomes a plain error.
  if (!CopyElfSection(p.positional[0], kPackageSection, p.positional[1]))
    throw std::runtime_error(p.positional[0] + " carries no MOXTRESOR section");
  return 0;
}

const std::map<std::string, TCommand>& Commands() {
  // Built once, on the first call. std::map keeps the names sorted, so the usage text lists the
  // commands alphabetically.
  static const std::map<std::string, TCommand> commands = {
      {"create", {"create OUT.x FILE... [--level none|fastest|default|max]",
                  "Writes an archive of the files, stored by name only (no folders).",
                  {}, {"--level"}, 2, SIZE_MAX, Create}},
      {"list", {"list ARCHIVE",
                "Prints one line per entry: name, path, size, stored bytes, offset, CRC-32 and\n"
                "whether it is stored or compressed, separated by tabs.",
                {}, {}, 1, 1, List}},
      {"extract", {"extract ARCHIVE DEST [--check-crc] [--with-path] [--progress]",
                   "Extracts every entry into DEST. --check-crc compares each file's CRC-32,\n"
                   "--with-path uses the stored folders, --progress prints each progress report\n"
                   "as MESSAGE PERCENT.",
                   {"--check-crc", "--with-path", "--progress"}, {}, 2, 2, Extract}},
      {"embed", {"embed EXE PACKAGE -o OUT",
                 "Writes to OUT a copy of the program EXE that carries PACKAGE as its package.",
                 {}, {"-o"}, 2, 2, Embed}},
      {"dump", {"dump EXE OUT", "Writes the package that the program EXE carries to OUT.",
                {}, {}, 2, 2, Dump}},
  };
  return commands;
}

void PrintUsage(std::ostream& out) {
  out << "Usage: harbor-kite-pack COMMAND ...   (COMMAND --help tells more)\n";
  for (const auto& [name, command] : Commands()) out << "  harbor-kite-pack " << command.usage << '\n';
}

// arguments[0] is the command name and is skipped. Each later argument is a known flag, a valued
// option that takes the next argument, an unknown option, or positional. An unknown option starts
// with '-' and is longer than one character, so a lone '-' is positional.
TParsed Parse(const TCommand& command, const std::vector<std::string>& arguments) {
  TParsed parsed;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    if (command.flags.count(a)) {
      parsed.flags.insert(a);
    } else if (command.valued.count(a)) {
      // A valued option at the end, as in 'embed a b -o', is a usage error.
      if (++i == arguments.size()) throw EUsage(a + " needs a value");
      parsed.values[a] = arguments[i];
    } else if (a.size() > 1 && a[0] == '-') {
      throw EUsage("unknown option: " + a);
    } else {
      parsed.positional.push_back(a);
    }
  }
  // Counts are checked only after every argument is read. For example, create needs at least 2:
  // the archive and one file.
  if (parsed.positional.size() < command.minPositional || parsed.positional.size() > command.maxPositional)
    throw EUsage("wrong number of arguments");
  return parsed;
}

}  // namespace

int RunPackTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  // With no arguments, usage goes to err and the tool fails. An explicit help prints to out and
  // succeeds.
  if (arguments.empty() || arguments[0] == "--help" || arguments[0] == "-h") {
    PrintUsage(arguments.empty() ? err : out);
    return arguments.empty() ? 1 : 0;
  }
  const auto found = Commands().find(arguments[0]);
  if (found == Commands().end()) {
    err << "unknown command: " << arguments[0] << '\n';
    PrintUsage(err);
    return 1;
  }
  const TCommand& command = found->second;
  // Help anywhere after the command wins before parsing, even after an unknown option or in place
  // of an option's value, as in 'embed -o --help'.
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    if (arguments[i] == "--help" || arguments[i] == "-h") {
      out << "Usage: harbor-kite-pack " << command.usage << '\n' << command.description << '\n';
      return 0;
    }
  }
  try {
    // Both Parse and the handler may throw EUsage, which the first catch below handles.
    return command.run(Parse(command, arguments), out);
  } catch (const EUsage& error) {
    err << error.what() << "\nUsage: harbor-kite-pack " << command.usage << '\n';
  } catch (const std::exception& error) {
    // Other failures, such as duplicate file names in create, print without the usage.
    err << error.what() << '\n';
  }
  return 1;
}

}  // namespace hk
