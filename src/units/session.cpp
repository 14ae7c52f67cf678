// The one session value of the interactive program.
#include "units/session.h"

Session& TheSession() {
  static Session session;
  return session;
}
