-- Every record names the login that wrote it and where it connected from,
-- as the server knows them, beside what the station says of itself. Two
-- station logins make each kind of record for one phone, both saying the
-- first station's MAC; the first once more after SET ROLE mero_station,
-- which changes current_user and not the login. The report, the add data,
-- the logistics calls (written in the station's transaction by routines
-- that run as the owner), the service-code look-up and the flash serial
-- number (written on the record link) each name their writer.
\getenv other PHONELINE_PG_OTHER_STATION
\getenv admin PHONELINE_PG_ADMIN
\getenv station PGUSER
\set VERBOSITY terse
\pset null '(null)'
\pset format unaligned

\c - :admin
INSERT INTO mero.service_code VALUES ('350000000000077', '4711');
SELECT coalesce(max(id), 0) AS serials_before FROM mero.flash_serial \gset

\set records 'SELECT mero_dorlep_dbc.kt_imp_dorlep(''350000000000077'', 1, ''BO1'', ''F'', 7, NULL, ''S1'', ''042'', NULL, NULL, NULL, 1, ''00a0c9000077'', 0, 0, 0, 0, 0, 0); SELECT result FROM mero_orgtovikadddata.putdata(''350000000000077'', ''1'', ''2'', ''3'', ''4'', ''5'', ''6'', ''BT'', ''FL'', ''SIM'', NULL, NULL, NULL, NULL, NULL); SELECT mero_pumline.fbgsetimei(''00a0c9000077'', ''LASER-77'', ''FBG-77'', ''350000000000077''); SELECT mero_logistics.fbgsetstatus(''00a0c9000077'', ''LASER-77'', ''FBG-77'', ''P''); SELECT mero.zi_service(''350000000000077'', ''00a0c9000077'', ''10.0.0.77''); SELECT length(result) FROM mero.getflashserialnumber(16);'

\c - :station
:records
SET ROLE mero_station;
SELECT current_user, session_user = :'station' AS login_kept;
:records
RESET ROLE;
-- The login itself it cannot change.
SET SESSION AUTHORIZATION :"other";

\c - :other
:records

-- Per record and writer: the login (as the station or the other one), the
-- address (NULL: the test server's local socket) and the MAC it said.
\c - :admin
SELECT r.record, CASE r.login WHEN :'station' THEN 'station' WHEN :'other' THEN 'other' ELSE r.login END AS login,
       r.client_addr, r.said, count(*)
  FROM (SELECT 'report' AS record, login, client_addr, pcmacid AS said
          FROM mero.report WHERE imei_nr = '350000000000077'
        UNION ALL
        SELECT 'add_data', login, client_addr, NULL FROM mero.add_data WHERE imei = '350000000000077'
        UNION ALL
        SELECT 'fbg_call ' || routine, login, client_addr, macadr FROM mero.fbg_call WHERE laserid = 'LASER-77'
        UNION ALL
        SELECT 'service_call', login, client_addr, macadr FROM mero.service_call WHERE imei = '350000000000077'
        UNION ALL
        SELECT 'flash_serial', login, client_addr, NULL FROM mero.flash_serial WHERE id > :serials_before) r
 GROUP BY 1, 2, 3, 4
 ORDER BY 1, 2;
-- No record goes without its login.
SELECT table_name, column_name, is_nullable FROM information_schema.columns
 WHERE table_schema = 'mero' AND table_name IN ('report', 'add_data', 'fbg_call', 'service_call', 'flash_serial')
   AND column_name IN ('login', 'client_addr')
 ORDER BY table_name, column_name;
