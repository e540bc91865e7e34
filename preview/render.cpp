/*
 * Runs one stream from bytes to pages: it settles the printer kind, builds the source, reporter,
 * fonts and paper that the interpreter shares, runs it, then finishes paper and reporter in turn.
 */
#include <ostream>

#include "preview/detail.h"

namespace vokri::preview {

int64_t render_stream(std::istream& in, const PreviewOptions& options, const PageSink& sink,
                      std::ostream& report) {
  ByteSource source(in);
  PrinterKind kind = options.kind ? *options.kind : detect_kind(source.peek_start(4096));
  Reporter reporter(report);
  Fonts fonts(options.font_dir, reporter);
  Paper paper(options, device_dpi(kind), sink);
  Printer printer{paper, fonts, reporter, source, Head{}};
  if (kind == PRINTER_ESCP)
    run_escp(printer);
  else
    run_pr201(printer);
  paper.finish();
  reporter.finish();
  return paper.pages();
}

}  // namespace vokri::preview
