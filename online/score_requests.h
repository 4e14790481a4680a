#pragma once
// The score-server requests: log-in, table download and score submission,
// and the refresh that ties them together. Identity travels only inside
// scrambled parameters. Every request blocks the frame it runs in, for at
// most the HTTP client's time limit.
#include <string>
#include <vector>

struct Scores;

// The score server, "host" or "host:port" (port 80 when absent); the build
// sets it.
extern std::string ServerHost;
// Set by the first successful log-in and kept for the rest of the run.
extern int LoggedIn;
// Result of the last log-in attempt.
extern int LoginFailed;
// The online refresh: 0 idle, 1 empty the current table, 2 fetch and
// submit, 3 done, waiting for the mouse button's release.
extern int RefreshStage;
// Submissions made during the current refresh (at most 1).
extern int SubmitCount;
// The message of the day of the last successful log-in, slots 1..19.
extern std::string MotdLines[20];
extern int MotdCount;

// Replaces every character of the account that the server's scripts could
// take for syntax by "_", in UserName and UserPassword.
void SanitiseAccount();

// The three requests; each returns the body of the server's reply, empty
// when the server could not be reached or did not answer in time. LogIn
// and SubmitScore send nothing and answer "WRONG PASSWORD" while the user
// name or password is shorter than 4 characters.
std::string LogIn(const std::string& input);
std::string SubmitScore(const std::string& input);
std::string FetchTable(const std::string& tableId);

// The body of a whole response: the text between its first empty line
// (the end of the header) and the next one.
std::string ResponseBody(const std::string& response);

// The current table as the server names it: mode + level x 100 + flags x
// 1000, in decimal.
std::string TableId();

// A record's submission: its RecordLine, "|" BestsMarker "|", and its 30
// Best values joined by "|".
std::string SubmissionLine(const Scores& record);

// Reads a log-in reply: true when it welcomes the player, and then the
// message of the day (at most 19 lines, trimmed) is in MotdLines.
bool ReadLoginReply(const std::string& reply);

// The entries of a table reply as online records (GameMode the complement
// of the table's mode), at most 30; none when the reply is the server's
// page for a missing table or holds no entries.
std::vector<Scores> ReadTableReply(const std::string& table);
// True when a table reply is the server's page for a missing table.
bool IsMissingTable(const std::string& table);

// One log-in attempt with the account as typed; sets LoginFailed, and on
// success LoggedIn, the message of the day and RefreshStage 1.
void LogInExchange();
// Offers a record to the server; the reply is only traced.
void SubmitRecord(const Scores& record);
// Refresh stage 1: the current table's online records are dropped.
void RefreshStageOne();
// Refresh stage 2: fetch the current table, merge it and submit the local
// best when it is due.
void RefreshStageTwo();

// Start-up values of everything above.
void ResetOnlineState();
