-- A station idling in its transaction after it stored a file (closeFile
-- run) or removed it: another station's fetch of the file answers 0 at
-- once with the bytes stored before, and its upload of the file waits for
-- the store lock (10 s at most: the wait's bound is shown by the library's
-- tests). A station that sets itself an idle timeout is ended by the
-- server after it, and the waiting upload then goes through. Both stations
-- are driven through links of the admin's, so that they run side by side.
\getenv other PHONELINE_PG_OTHER_STATION
\getenv admin PHONELINE_PG_ADMIN
\getenv station PGUSER
\set VERBOSITY terse
\pset format unaligned

\c - :admin

-- The connection string of this database (pg_catalog's format: an earlier
-- check of this run plants one in public).
SELECT pg_catalog.format('host=%s port=%s dbname=%s user=', current_setting('unix_socket_directories'), current_setting('port'),
              current_database()) AS to_db \gset
INSERT INTO mero.imei_file VALUES ('350000000000061', 'CAL', 'old.bin', '\x0a0b');
SELECT mero_link.dblink_connect('a', :'to_db' || :'station');
SELECT mero_link.dblink_connect('b', :'to_db' || :'other');
SELECT set_config('file_store_idle.a_pid', pid::text, false) IS NOT NULL AS noted
  FROM mero_link.dblink('a', 'SELECT pg_backend_pid()') AS t(pid int);
SELECT set_config('file_store_idle.b_pid', pid::text, false) IS NOT NULL AS noted
  FROM mero_link.dblink('b', 'SELECT pg_backend_pid()') AS t(pid int);
-- The first station's fetch, answered at once (well within the second).
\set fetch 'SELECT set_config(''file_store_idle.started'', clock_timestamp()::text, false) IS NOT NULL AS started; SELECT * FROM mero_link.dblink(''a'', $$SELECT v_filename, result FROM mero_imeifiles.openfile(''350000000000061'', ''CAL'')$$) AS t(v_filename text, result int); SELECT * FROM mero_link.dblink(''a'', $$SELECT r_filedata, n_length, result FROM mero_imeifiles.read(NULL, 32000)$$) AS t(r_filedata bytea, n_length int, result int); SELECT * FROM mero_link.dblink(''a'', $$SELECT result FROM mero_imeifiles.closefile()$$) AS t(result int); SELECT clock_timestamp() - current_setting(''file_store_idle.started'')::timestamptz < interval ''1 s'' AS at_once;'
-- Its upload of the file, sent without waiting for the answer; then the
-- admin looks (at most 5 s) whether it waits for the store lock.
\set send_upload 'SELECT mero_link.dblink_exec(''a'', ''BEGIN''); SELECT mero_link.dblink_send_query(''a'', $$SELECT result FROM mero_imeifiles.newfile(''350000000000061'', ''CAL'', ''mine.bin'')$$);'
\set waits 'DO $$ BEGIN FOR i IN 1..500 LOOP EXIT WHEN EXISTS (SELECT FROM pg_locks WHERE pid = current_setting(''file_store_idle.a_pid'')::int AND NOT granted); PERFORM pg_sleep(0.01); END LOOP; END $$; SELECT l.classid = mero_imeifiles.store_lock_class() AS waits_for_store_lock FROM pg_locks l WHERE l.pid = current_setting(''file_store_idle.a_pid'')::int AND NOT l.granted;'
\set upload_ends 'SELECT * FROM mero_link.dblink_get_result(''a'') AS t(result int); SELECT * FROM mero_link.dblink_get_result(''a'') AS t(result int); SELECT * FROM mero_link.dblink(''a'', $$SELECT result FROM mero_imeifiles.writeappend(''\\x0c0d'', 2)$$) AS t(result int); SELECT * FROM mero_link.dblink(''a'', $$SELECT result FROM mero_imeifiles.closefile()$$) AS t(result int); SELECT mero_link.dblink_exec(''a'', ''COMMIT'');'

-- The second station stores the file anew and idles before COMMIT.
SELECT mero_link.dblink_exec('b', 'BEGIN');
SELECT * FROM mero_link.dblink('b', $$SELECT result FROM mero_imeifiles.newfile('350000000000061', 'CAL', 'new.bin')$$)
    AS t(result int);
SELECT * FROM mero_link.dblink('b', $$SELECT result FROM mero_imeifiles.writeappend('\xeeee', 2)$$) AS t(result int);
SELECT * FROM mero_link.dblink('b', $$SELECT result FROM mero_imeifiles.closefile()$$) AS t(result int);
:fetch
:send_upload
:waits
-- The second station ends its transaction: the upload goes on.
SELECT mero_link.dblink_exec('b', 'ROLLBACK');
:upload_ends
:fetch

-- The second station, with an idle timeout of a second set for itself,
-- removes the file and idles before COMMIT.
SELECT mero_link.dblink_exec('b', 'SET idle_in_transaction_session_timeout = ''1s''');
SELECT mero_link.dblink_exec('b', 'BEGIN');
SELECT * FROM mero_link.dblink('b', $$SELECT result FROM mero_imeifiles.deletefile('350000000000061', 'CAL')$$)
    AS t(result int);
:fetch
:send_upload
:waits
-- The server ends the idle session after its second (the admin looks for
-- it at most 10 s: the timeout is the server's own, in real time).
DO $$
BEGIN
    FOR i IN 1..1000 LOOP
        EXIT WHEN NOT EXISTS (SELECT FROM pg_stat_activity WHERE pid = current_setting('file_store_idle.b_pid')::int);
        PERFORM pg_sleep(0.01);
        PERFORM pg_stat_clear_snapshot();
    END LOOP;
END $$;
SELECT count(*) AS idle_session_left FROM pg_stat_activity WHERE pid = current_setting('file_store_idle.b_pid')::int;
:upload_ends
:fetch
SELECT mero_link.dblink_disconnect('a');
SELECT mero_test.clear_files();
