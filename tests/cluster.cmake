# What a Galera cluster needs of the database and the program, checked on the single test
# server (the cluster's own tests run by hand, see README: scripts/galera-cluster.sh).
kevran_test(tst_clusterrules DB SOURCES db/tst_clusterrules.cpp)
