// kem-handheld: makes simulated handhelds and puts orders on them.
#include <QCoreApplication>
#include <QTextStream>

#include "HandheldTool.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTextStream out(stdout);
  QTextStream err(stderr);
  QStringList args = app.arguments();
  args.removeFirst();
  const int rc = handheldsim::RunHandheldTool(args, out, err);
  out.flush();
  err.flush();
  return rc;
}
