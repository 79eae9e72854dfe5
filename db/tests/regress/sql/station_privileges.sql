-- Every right a station login holds on the database, as the login itself
-- sees it: any grant beyond these, or one of these taken away, shows here.
-- The test run's own schema (mero_test) is left out; pg_catalog's routines
-- are listed only where they take advisory locks or make what outlives the
-- session. Then what the database's own refusals refuse, tried.
\pset null '(null)'
\pset format unaligned

-- The login: no attribute beyond LOGIN, and a member of mero_station only.
SELECT rolsuper, rolinherit, rolcreaterole, rolcreatedb, rolcanlogin, rolreplication, rolbypassrls
  FROM pg_roles WHERE rolname = current_user;
SELECT r.rolname FROM pg_roles r
 WHERE pg_has_role(current_user, r.oid, 'MEMBER') AND r.rolname <> current_user ORDER BY 1;

-- The database and its schemas.
SELECT p.privilege FROM unnest(ARRAY['CREATE', 'CONNECT', 'TEMPORARY']) p(privilege)
 WHERE has_database_privilege(current_database(), p.privilege) ORDER BY 1;
SELECT n.nspname, p.privilege
  FROM pg_namespace n CROSS JOIN unnest(ARRAY['USAGE', 'CREATE']) p(privilege)
 WHERE n.nspname NOT IN ('pg_catalog', 'information_schema', 'mero_test') AND n.nspname !~ '^pg_(toast|temp)'
   AND has_schema_privilege(n.oid, p.privilege)
 ORDER BY 1, 2;

-- Tables, views and sequences it may use (its schema's USAGE and the right).
SELECT r.relation, r.relkind, r.privilege FROM (
SELECT c.oid::regclass AS relation, c.relkind, p.privilege
  FROM pg_class c
  CROSS JOIN unnest(ARRAY['SELECT', 'INSERT', 'UPDATE', 'DELETE', 'TRUNCATE', 'REFERENCES', 'TRIGGER']) p(privilege)
 WHERE c.relkind IN ('r', 'v', 'm', 'p', 'f')
   AND c.relnamespace NOT IN ('pg_catalog'::regnamespace, 'information_schema'::regnamespace)
   AND c.relnamespace::regnamespace::text NOT IN ('mero_test', 'pg_toast')
   AND has_schema_privilege(c.relnamespace, 'USAGE')
   AND (has_table_privilege(c.oid, p.privilege)
        OR (p.privilege IN ('SELECT', 'INSERT', 'UPDATE', 'REFERENCES') AND has_any_column_privilege(c.oid, p.privilege)))
UNION ALL
SELECT c.oid::regclass, c.relkind, p.privilege
  FROM pg_class c CROSS JOIN unnest(ARRAY['USAGE', 'SELECT', 'UPDATE']) p(privilege)
 WHERE c.relkind = 'S' AND c.relnamespace::regnamespace::text NOT IN ('mero_test')
   AND has_schema_privilege(c.relnamespace, 'USAGE') AND has_sequence_privilege(c.oid, p.privilege)
) r ORDER BY r.relation::text, r.privilege;

-- Routines it may run, wherever they are (pg_catalog's aside).
SELECT p.oid::regprocedure AS routine, p.prosecdef AS runs_as_owner
  FROM pg_proc p
 WHERE p.pronamespace NOT IN ('pg_catalog'::regnamespace, 'information_schema'::regnamespace)
   AND p.pronamespace::regnamespace::text <> 'mero_test'
   AND has_schema_privilege(p.pronamespace, 'USAGE') AND has_function_privilege(p.oid, 'EXECUTE')
 ORDER BY p.oid::regprocedure::text;

-- pg_catalog's routines that take advisory locks, work on large objects or
-- write into the server's log: only the large-object reads, which find no
-- object a station could have made.
SELECT p.oid::regprocedure FROM pg_proc p
 WHERE p.pronamespace = 'pg_catalog'::regnamespace
   AND (p.proname LIKE 'pg\_%advisory\_%' OR p.proname ~ '^lo(_|read$|write$)'
        OR p.proname = 'pg_logical_emit_message')
   AND has_function_privilege(p.oid, 'EXECUTE')
 ORDER BY p.oid::regprocedure::text;

-- The record link: neither its server nor its wrapper.
SELECT s.srvname, has_server_privilege(s.oid, 'USAGE') FROM pg_foreign_server s ORDER BY 1;
SELECT w.fdwname, has_foreign_data_wrapper_privilege(w.oid, 'USAGE') FROM pg_foreign_data_wrapper w ORDER BY 1;

-- Every routine of the schema pins its search_path but those that must be
-- inlined into a station's statement: read and the four open_*() helpers
-- inlined with it (span, which read calls, carries its SET); and the small
-- SQL helpers that only the owner's routines call, folded into their
-- statements: the lock classes and keys, the sweep's two bounds, set_open.
-- None of them runs as the owner.
SELECT p.oid::regprocedure AS routine, p.prosecdef AS runs_as_owner, p.provolatile
  FROM pg_proc p
 WHERE p.pronamespace::regnamespace::text LIKE 'mero%'
   AND NOT EXISTS (SELECT FROM pg_depend d
                    WHERE d.classid = 'pg_proc'::regclass AND d.objid = p.oid AND d.deptype = 'e')
   AND NOT coalesce('search_path=pg_catalog, pg_temp' = ANY (p.proconfig), false)
 ORDER BY p.oid::regprocedure::text;

-- Refused: every kind of temporary object (the message names the database,
-- here the test's own copy), a large object, a message into the log.
\set VERBOSITY terse
DO $$
DECLARE s text;
BEGIN
    FOREACH s IN ARRAY ARRAY['CREATE TEMP TABLE station_scratch (n int)',
                             'CREATE TEMP VIEW station_view AS SELECT 1 AS n',
                             'CREATE TEMP SEQUENCE station_seq'] LOOP
        BEGIN
            EXECUTE s;
            RAISE NOTICE '%: made', s;
        EXCEPTION WHEN insufficient_privilege THEN
            RAISE NOTICE '%: %', s, replace(SQLERRM, current_database(), '<this database>');
        END;
    END LOOP;
END $$;
SELECT lo_from_bytea(0, '\x00');
SELECT lo_create(0);
SELECT lo_open(0, 131072);
SELECT pg_logical_emit_message(false, 'station', 'note');
