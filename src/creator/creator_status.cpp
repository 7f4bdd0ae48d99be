/*
 * Turns statuses, counts and file names into the texts of the panel. The functions keep no state,
 * and each text depends on the arguments alone.
 */
#include "creator/creator_status.h"

#include "platform/disk_error.h"

namespace creator {

std::string StatusMessage(CreatorStatus s) {
    switch (s) {
        case status::kOk:
            return kOkMessage;
        case status::kTooManyDiagrams:
            return "gre{ka: PROGRAM SADR@I VI[E OD 12 BLOKOVA";
        case status::kNoCodeFile:
            return "FAJL NE POSTOJI ILI GRE[KA NA DISKU";
        case status::kBadSize:
            return "gre{ka: FAJL NIJE ODGOVARAJU]EG FORMATA";
        case status::kNoDiskSpace:
            return "gre{ka: POTREBNO JE BAR 42.5 KILOBAJTA PROSTORA NA DISKU";
        case status::kReadError:
            return "GRE[KA NA DISKU !";
        case status::kEndMissing:
            return "gre{ka: KRAJ FAJLA PRE END INSTRUKCIJE";
        case status::kListingWriteError:
        // Both write errors share the disk text; the file concerned is named in
        // CreateResult::unwritten_file.
        case status::kDiagramWriteError:
            return pc::kDiskErrorText;
        case status::kEndBeforeFileEnd:
            return "gre{ka: END INSTRUKCIJA PRE KRAJA FAJLA";
        case status::kCancelled:
            return "";
        // The malformed-program statuses, 0Ah to 1Fh, have no cases of their own and share this
        // text.
        default:
            return "GRE[KA U PROGRAMU !";
    }
}

std::string EndBeforeFileEndLine(int line, int diagrams_begun) {
    // With one diagram the listing carries the program's name; with more it is MULTIPL#, hence the
    // other wording.
    if (diagrams_begun <= 1) {
        return line == 0 ? "Dijagram predstavlja program do prvog enda, dok L$T fajl"
                         : "sadr`i ceo listing.";
    }
    return line == 0 ? "Dijagrami predstavljaju program do prvog enda,"
                     : "dok MULTIPL#.L$T fajl sadr`i ceo listing.";
}

std::string PaddedCount(int n) {
    // 7 becomes " 7" and 12 stays "12", so counts up to 99 take two columns.
    std::string s = n < 10 ? " " : "";
    s += std::to_string(n);
    return s;
}

std::string WrittenNote(int written) {
    const std::string count = PaddedCount(written);
    // Noun and verb have separate forms for 1, for 2 to 4 and from 5 up. Grammar would return to
    // the singular at 21, but a run stops at 12 diagrams.
    const char* tail = written == 1   ? " dijagram je uspe{no kreiran!"
                       : written <= 4 ? " dijagrama su uspe{no kreirana!"
                                      : " dijagrama je uspe{no kreirano!";
    return "NAPOMENA: " + count + tail;
}

std::string WritingMessage(const std::string& file_name) {
    return "ZAPIS " + file_name + " FAJLA U TOKU...";
}

}  // namespace creator
