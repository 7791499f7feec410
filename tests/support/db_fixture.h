#pragma once
// A fresh embedded business database for one test, built from schema/.
