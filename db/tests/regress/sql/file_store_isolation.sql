-- A fetch opened in a transaction at REPEATABLE READ or SERIALIZABLE is
-- refused with result 13 and a text that names the level (its snapshot
-- could name a version removed since, whose parts the reads would not
-- find); at READ COMMITTED and READ UNCOMMITTED it is answered. Uploads
-- and removals work at every level, and their sweeps wait for one at READ
-- COMMITTED.
\getenv admin PHONELINE_PG_ADMIN
\getenv station PGUSER
\set VERBOSITY terse
\pset format unaligned

\c - :admin
INSERT INTO mero.imei_file VALUES ('350000000000071', 'CAL', 'old.bin', '\x0a0b');
\c - :station
BEGIN ISOLATION LEVEL REPEATABLE READ;
SELECT v_filename, v_errormessage, result FROM mero_imeifiles.openfile('350000000000071', 'CAL');
SELECT r_filedata, n_length, result FROM mero_imeifiles.read(NULL, 32000);
COMMIT;
BEGIN ISOLATION LEVEL SERIALIZABLE;
SELECT v_filename, v_errormessage, result FROM mero_imeifiles.openfile('350000000000071', 'CAL');
COMMIT;
-- The level as the session's default (a server's or database's default
-- reaches every station the same way).
SET default_transaction_isolation = 'repeatable read';
SELECT v_filename, v_errormessage, result FROM mero_imeifiles.openfile('350000000000071', 'CAL');
-- An upload and a removal at that level: answered, and nothing swept.
BEGIN;
SELECT result FROM mero_imeifiles.newfile('350000000000071', 'CAL', 'new.bin');
SELECT result FROM mero_imeifiles.writeappend('\x0c0d', 2);
SELECT result FROM mero_imeifiles.closefile();
COMMIT;
BEGIN;
SELECT result FROM mero_imeifiles.newfile('350000000000072', 'CAL', 'other.bin');
SELECT result FROM mero_imeifiles.closefile();
COMMIT;
BEGIN;
SELECT result FROM mero_imeifiles.deletefile('350000000000072', 'CAL');
COMMIT;
RESET default_transaction_isolation;
\c - :admin
SELECT count(*) AS listed FROM mero.imei_file_superseded;
-- At READ UNCOMMITTED (which the server runs as READ COMMITTED) the fetch
-- is answered, and the next store call at READ COMMITTED sweeps.
\c - :station
BEGIN ISOLATION LEVEL READ UNCOMMITTED;
SELECT v_filename, v_errormessage, result FROM mero_imeifiles.openfile('350000000000071', 'CAL');
SELECT r_filedata, n_length, result FROM mero_imeifiles.read(NULL, 32000);
SELECT result FROM mero_imeifiles.closefile();
COMMIT;
BEGIN;
SELECT result FROM mero_imeifiles.newfile('350000000000073', 'CAL', 'third.bin');
SELECT result FROM mero_imeifiles.closefile();
COMMIT;
\c - :admin
SELECT count(*) AS listed FROM mero.imei_file_superseded;
SELECT mero_test.clear_files();
