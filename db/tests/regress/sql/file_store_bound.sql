-- A transaction stores or removes one file: a newFile or deleteFile of
-- another file in it is refused with result 12 and its text, before any
-- lock is taken; a deleteFile of a file that is not stored takes none. So
-- one transaction that names tens of thousands of files holds one lock,
-- and while it stays open new connections still succeed.
\getenv other PHONELINE_PG_OTHER_STATION
\getenv admin PHONELINE_PG_ADMIN
\getenv station PGUSER
\set VERBOSITY terse
\pset format unaligned

\c - :admin
INSERT INTO mero.imei_file VALUES ('350000000000051', 'CAL', 'a.bin', '\x01'), ('350000000000052', 'CAL', 'b.bin', '\x02'),
                                  ('350000000000053', 'CAL', 'c.bin', '\x03');

\c - :station
\set store_locks 'SELECT count(*) AS store_locks FROM pg_locks WHERE pid = pg_backend_pid() AND locktype = ''advisory'';'
BEGIN;
SELECT result FROM mero_imeifiles.newfile('350000000000051', 'CAL', 'a2.bin');
SELECT result, v_errormessage FROM mero_imeifiles.newfile('350000000000052', 'CAL', 'b2.bin');
SELECT result, v_errormessage FROM mero_imeifiles.deletefile('350000000000052', 'CAL');
SELECT result, v_errormessage FROM mero_imeifiles.deletefile('350000000000059', 'CAL');
-- The same file again, stored and removed.
SELECT result FROM mero_imeifiles.newfile('350000000000051', 'CAL', 'a3.bin');
SELECT result FROM mero_imeifiles.deletefile('350000000000051', 'CAL');
:store_locks
COMMIT;
-- The next transaction takes another file.
BEGIN;
SELECT result FROM mero_imeifiles.deletefile('350000000000052', 'CAL');
COMMIT;
-- A file given up with a savepoint rolled back: its lock goes with it, and
-- another file may be taken.
BEGIN;
SAVEPOINT one;
SELECT result FROM mero_imeifiles.newfile('350000000000054', 'CAL', 'd.bin');
ROLLBACK TO SAVEPOINT one;
SELECT result FROM mero_imeifiles.deletefile('350000000000053', 'CAL');
:store_locks
ROLLBACK;
-- Nothing of the session's settings lifts the bound.
BEGIN;
SELECT result FROM mero_imeifiles.newfile('350000000000054', 'CAL', 'd.bin');
SELECT set_config('mero_imeifiles.mode', '', true), set_config('mero_imeifiles.version', '', true);
SELECT result FROM mero_imeifiles.newfile('350000000000055', 'CAL', 'e.bin');
ROLLBACK;

-- The second station's transaction, left open, driven through a link of
-- the admin's, which the connections below are made beside.
\c - :admin
-- The connection string of this database (pg_catalog's format: an earlier
-- check of this run plants one in public).
SELECT pg_catalog.format('host=%s port=%s dbname=%s user=', current_setting('unix_socket_directories'), current_setting('port'),
              current_database()) AS to_db \gset
SELECT mero_link.dblink_connect('hog', :'to_db' || :'other');
SELECT mero_link.dblink_exec('hog', 'BEGIN');
-- 23,232 removals of files that are not stored: each answered 8, no lock.
SELECT * FROM mero_link.dblink('hog', $$
    SELECT r.result, count(*) FROM generate_series(1, 23232) i, mero_imeifiles.deletefile('35100' || i, 'CAL') r
     GROUP BY 1$$) AS t(result int, calls bigint);
-- 30,000 new files: the first is taken, every later one refused.
SELECT * FROM mero_link.dblink('hog', $$
    SELECT r.result, count(*) FROM generate_series(1, 30000) i, mero_imeifiles.newfile('35200' || i, 'CAL', 'x.bin') r
     GROUP BY 1 ORDER BY 1$$) AS t(result int, calls bigint);
SELECT * FROM mero_link.dblink('hog', :'store_locks') AS t(store_locks bigint);

-- While it stays open: a new connection of the first station uploads and
-- fetches a file and draws a flash serial number through the record link's
-- own new connection.
SELECT mero_link.dblink_connect('fresh', :'to_db' || :'station');
SELECT mero_link.dblink_exec('fresh', 'BEGIN');
SELECT * FROM mero_link.dblink('fresh', $$SELECT result FROM mero_imeifiles.newfile('350000000000056', 'CAL', 'f.bin')$$)
    AS t(result int);
SELECT * FROM mero_link.dblink('fresh', $$SELECT result FROM mero_imeifiles.writeappend('\x0607', 2)$$) AS t(result int);
SELECT * FROM mero_link.dblink('fresh', $$SELECT result FROM mero_imeifiles.closefile()$$) AS t(result int);
SELECT mero_link.dblink_exec('fresh', 'COMMIT');
SELECT * FROM mero_link.dblink('fresh', $$SELECT v_filename, result FROM mero_imeifiles.openfile('350000000000056', 'CAL')$$)
    AS t(v_filename text, result int);
SELECT * FROM mero_link.dblink('fresh', $$SELECT r_filedata, n_length, result FROM mero_imeifiles.read(NULL, 32000)$$)
    AS t(r_filedata bytea, n_length int, result int);
SELECT * FROM mero_link.dblink('fresh', $$SELECT result FROM mero_imeifiles.closefile()$$) AS t(result int);
SELECT * FROM mero_link.dblink('fresh', $$SELECT length(result) FROM mero.getflashserialnumber(16)$$) AS t(length int);
SELECT mero_link.dblink_disconnect('fresh');
SELECT mero_link.dblink_exec('hog', 'ROLLBACK');
SELECT mero_link.dblink_disconnect('hog');
SELECT imei, filename FROM mero.imei_file ORDER BY imei;
SELECT mero_test.clear_files();
