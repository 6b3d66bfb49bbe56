// A report store of its own for a test: the two tables and the password file in a fresh
// temporary folder, open.
#pragma once

#include "store/credential_store.h"
#include "store/report_store.h"
#include "test_support.h"

namespace tarnbeck::test {

class TTestStore {
 public:
  TTestStore() {
    CreateDbTables(dir_.Dir());
    store_.Open();
  }

  const TTempDir& Dir() const { return dir_; }
  TDM1& Store() { return store_; }

 private:
  TTempDir dir_;
  TFileCredentialStore credentials_{dir_.Path("credentials")};
  TDM1 store_{dir_.Dir(), credentials_};
};

}  // namespace tarnbeck::test
