#pragma once
// The fixed set of table files, their field prefixes, folders, groups and
// work files: every subsystem names them from here.
#include <QLatin1String>
#include <QString>
#include <array>

#include "runtime/MergeJournal.h"
#include "storage/StorageState.h"

namespace tableset {

using Name = QLatin1String;

// Tables, as written on disk (names are matched without regard to case).
inline constexpr Name KEMCUST{"KEMCUST.DBF"};        // customers
inline constexpr Name KEMITEM{"KEMITEM.DBF"};        // items
inline constexpr Name KEMSTAX{"KEMSTAX.DBF"};        // sales tax codes
inline constexpr Name KEMPAY{"KEMPAY.DBF"};          // payment types
inline constexpr Name KEMCOMP{"KEMCOMP.DBF"};        // company; one record
inline constexpr Name KEMPRINT{"KEMPRINT.DBF"};      // handheld print settings; one record
inline constexpr Name KEMSETUP{"KEMSETUP.DBF"};      // setup values; one record
inline constexpr Name KEMLINK{"KEMLINK.DBF"};        // one record per handheld
inline constexpr Name KEMHELP{"KEMHELP.DBF"};        // the handheld's help texts
inline constexpr Name KEMBARIN{"KEMBARIN.DBF"};      // bar-code index of the items
inline constexpr Name KEMORHDR{"KEMORHDR.DBF"};      // order headers
inline constexpr Name KEMORLIN{"KEMORLIN.DBF"};      // order lines
inline constexpr Name KEMAUDTH{"KEMAUDTH.DBF"};      // audit of deleted order headers
inline constexpr Name KEMAUDTL{"KEMAUDTL.DBF"};      // audit of deleted order lines
inline constexpr Name KEMAUDHH{"KEMAUDHH.DBF"};      // totals reported by the handheld
inline constexpr Name KEMPRN{"KEMPRN.DBF"};          // the handheld's print spooler
inline constexpr Name KEMTOTALPC{"KEMTOTALPC.DBF"};  // PC totals, newest first
inline constexpr Name KEMVER{"KEMVER.DBF"};          // version of the handheld application
// Handheld-only tables, passed through unread.
inline constexpr Name KEMTCUST{"KEMTCUST.DBF"};
inline constexpr Name KEMTITEM{"KEMTITEM.DBF"};
inline constexpr Name KEMTORHD{"KEMTORHD.DBF"};
inline constexpr Name KEMTORLI{"KEMTORLI.DBF"};
inline constexpr Name KEMTPMNT{"KEMTPMNT.DBF"};
inline constexpr Name KEMAUDBH{"KEMAUDBH.DBF"};
inline constexpr Name KEMAUDBL{"KEMAUDBL.DBF"};
inline constexpr Name KEMXPDAT{"KEMXPDAT.DBF"};

// Field name prefixes, one per table. The bar-code index, company and print
// settings tables use plain names.
inline constexpr Name PrefixCust{"C_"};
inline constexpr Name PrefixItem{"I_"};
inline constexpr Name PrefixSTax{"ST_"};
inline constexpr Name PrefixOrHdr{"H_"};
inline constexpr Name PrefixOrLin{"L_"};
inline constexpr Name PrefixAudit{"A_"};
inline constexpr Name PrefixHHTotals{"TH_"};
inline constexpr Name PrefixPCTotals{"TP_"};
inline constexpr Name PrefixPay{"PAY_"};
inline constexpr Name PrefixLink{"LK_"};
inline constexpr Name PrefixSetup{"SU_"};
inline constexpr Name PrefixPRN{"PRN_"};
inline constexpr Name PrefixVer{"V_"};

// Folders under the program folder (DBFFiles holds Images and HHTotals).
inline constexpr Name FolderDBFFiles{"DBFFiles"};
inline constexpr Name FolderImages{"Images"};
inline constexpr Name FolderHHTotals{"HHTotals"};
inline constexpr Name FolderInstall{"Install"};
inline constexpr Name FolderDBFEmpty{"DBFEmpty"};
inline constexpr Name FolderDBFNew{"DBFNew"};
inline constexpr Name FolderBackup{"Backup"};

// String-table bases of the tables whose field names the string table holds:
// field k has the id base + k - 1, and base - 1 a separator naming the file.
inline constexpr int StrBaseCust = 60500;
inline constexpr int StrBaseItem = 60700;
inline constexpr int StrBaseOrHdr = 60800;
inline constexpr int StrBaseOrLin = 60900;
inline constexpr int StrBaseAudTH = 61000;
inline constexpr int StrBaseAudTL = 61100;
inline constexpr int StrBaseBarIn = 61300;
inline constexpr int StrBaseComp = 61500;
inline constexpr int StrBaseSTax = 62400;
inline constexpr int StrBasePay = 62900;
inline constexpr int StrBaseAudHH = 63600;

// Fields read or written by position (1-based).
inline constexpr int LinkHotSyncField = 1;  // LK_HOTSYNC of KEMLINK.DBF
inline constexpr int CompanyNameField = 1;  // COMPANY of KEMCOMP.DBF
inline constexpr int OrderCodeField = 1;    // H_ORDCODE, L_ORDCODE
inline constexpr int HHTotalsHeadersField = 1, HHTotalsLinesField = 2, HHTotalsAmountField = 3;
inline constexpr int PCTotalsFieldCount = 11;  // TP_CURHEAD .. TP_LSTONUM

// The order tables backed up before every change.
inline constexpr std::array<Name, 5> BackupTables{KEMORHDR, KEMORLIN, KEMAUDTH, KEMAUDTL, KEMAUDHH};

// The 24 tables with an empty copy in DBFEmpty (KEMPRN and KEMXPDAT have none).
inline constexpr std::array<Name, 24> EmptyCopyTables{
    KEMORHDR, KEMAUDTH, KEMAUDTL, KEMAUDHH, KEMBARIN, KEMCOMP,  KEMCUST,  KEMHELP,
    KEMITEM,  KEMORLIN, KEMPRINT, KEMSETUP, KEMTCUST, KEMTITEM, KEMTOTALPC, KEMSTAX,
    KEMTORLI, KEMTORHD, KEMAUDBH, KEMAUDBL, KEMPAY,   KEMLINK,  KEMTPMNT, KEMVER};

// Tables the handheld writes and a HotSync uploads over the PC files; on
// request also KEMCUST and KEMITEM.
inline constexpr std::array<Name, 6> UploadedTables{KEMORHDR, KEMORLIN, KEMAUDTH, KEMAUDTL, KEMAUDHH, KEMPRN};
inline constexpr std::array<Name, 2> UploadedOnRequest{KEMCUST, KEMITEM};

// Work files in DBFFiles.
// Upload copies, taken at the start of a HotSync; an attended upload also
// takes the last three.
inline constexpr Name KEMORHDR_DAP{"KEMORHDR.DAP"};
inline constexpr Name KEMORLIN_DAP{"KEMORLIN.DAP"};
inline constexpr Name KEMAUDTH_DAP{"KEMAUDTH.DAP"};
inline constexpr Name KEMAUDTL_DAP{"KEMAUDTL.DAP"};
inline constexpr Name KEMAUDHH_DAP{"KEMAUDHH.DAP"};
inline constexpr Name KEMBARIN_DAP{"KEMBARIN.DAP"};
inline constexpr Name KEMPRN_DAP{"KEMPRN.DAP"};
inline constexpr Name KEMCUST_DAP{"KEMCUST.DAP"};
inline constexpr Name KEMITEM_DAP{"KEMITEM.DAP"};
// Each named by the copy rule (mergejournal::SavedCopyOf).
constexpr bool IsCopyOf(Name copy, Name table) {
  return mergejournal::IsSavedCopyName({copy.data(), size_t(copy.size())}, {table.data(), size_t(table.size())});
}
static_assert(IsCopyOf(KEMORHDR_DAP, KEMORHDR) && IsCopyOf(KEMORLIN_DAP, KEMORLIN) && IsCopyOf(KEMAUDTH_DAP, KEMAUDTH) &&
              IsCopyOf(KEMAUDTL_DAP, KEMAUDTL) && IsCopyOf(KEMAUDHH_DAP, KEMAUDHH) && IsCopyOf(KEMBARIN_DAP, KEMBARIN) &&
              IsCopyOf(KEMPRN_DAP, KEMPRN) && IsCopyOf(KEMCUST_DAP, KEMCUST) && IsCopyOf(KEMITEM_DAP, KEMITEM));
inline constexpr Name SignTable{"SIGN.DBF"};  // the signature viewer's copy of KEMORHDR
// Character-165 text dumps.
inline constexpr Name OLDHDR_TXT{"OLDHDR.TXT"};
inline constexpr Name OLDLIN_TXT{"OLDLIN.TXT"};
inline constexpr Name OLDAUDTH_TXT{"OLDAUDTH.TXT"};
inline constexpr Name OLDAUDTL_TXT{"OLDAUDTL.TXT"};
inline constexpr Name OLDAUDHH_TXT{"OLDAUDHH.TXT"};
inline constexpr Name OLDBARIN_TXT{"OLDBARIN.TXT"};
inline constexpr Name DBFCOPY_TXT{"DBFCOPY.TXT"};
inline constexpr QChar DumpSeparator{0xA5};  // the character 165

// The pack and sort work file: the table's path with its last three
// characters replaced by "idx" (KEMCUST.DBF gives KEMCUST.idx).
inline QString WorkFileOf(const QString& tablePath) {
  return tablePath.left(tablePath.size() - 3) + QLatin1String("idx");
}

// A backup folder under way: its stamp and this, renamed to the stamp alone
// once its tables and Backup.txt are complete.
inline constexpr Name BackupWorkSuffix{".part"};

// The record of a set of tables being replaced together, beside the live
// tables: a merge, a restore, the emptying of the order tables. While it
// exists its work files are the only copies of what they hold.
inline constexpr Name MergeRecord{"KEMMERGE.REC"};

// The record of a merge still to be finished: the tables whose saved copies
// (.DAP) hold the PC's earlier records, to be added back after the uploaded
// ones (or put back in place of a half-received upload). While it exists
// those copies are the only place of those records.
inline constexpr Name PendingMergeRecord{"KEMMERGE.PND"};

// Work copies beside a table (the table's path without its extension and
// one of their own), each made whole before it takes the table's place:
// the merge's, the empty copy of a clearing and the restored table.
inline QString WorkCopyOf(const QString& tablePath, QLatin1String extension) {
  const qsizetype slash = tablePath.lastIndexOf(QLatin1Char('/'));
  const qsizetype dot = tablePath.lastIndexOf(QLatin1Char('.'));
  return (dot > slash ? tablePath.left(dot) : tablePath) + QLatin1Char('.') + extension;
}
inline constexpr Name MergeWorkExtension{"mrg"};
inline constexpr Name EmptyWorkExtension{"emp"};
inline constexpr Name RestoreWorkExtension{"rst"};
inline QString EmptyWorkOf(const QString& tablePath) { return WorkCopyOf(tablePath, EmptyWorkExtension); }
inline QString RestoreWorkOf(const QString& tablePath) { return WorkCopyOf(tablePath, RestoreWorkExtension); }
// The import's work copy: the whole table with the new records, beside it
// (KEMCUST.DBF.imp; a pack of it works in KEMCUST.DBF.idx).
inline QString ImportWorkOf(const QString& tablePath) { return tablePath + QLatin1String(".imp"); }

// The handheld database paired with a table: EKEM20000_KEMCUST.pdb.
inline constexpr Name HandheldPrefix{"EKEM20000_"};
inline constexpr Name CreatorID{"KEM2"};
inline QString HandheldDatabaseOf(const QString& table) {
  const qsizetype dot = table.lastIndexOf(QLatin1Char('.'));
  return HandheldPrefix + (dot < 0 ? table : table.left(dot)).toUpper() + QLatin1String(".pdb");
}

}  // namespace tableset
